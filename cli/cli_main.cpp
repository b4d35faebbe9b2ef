// vellumhoard-cli: the command-line companion of Vellumhoard, for people who
// catalogue from a terminal or a script. It shares the data folder, the
// catalogs folder and the engine with the program.
#include <string>
#include <vector>

#include "cli/cli_program.h"
#include "services/alerts.h"

int main(int argc, char** argv) {
  // Errors go to the terminal, never to an alert.
  vh::set_alert_presenter(vh::present_alert_on_stderr);
  return vh::cli::run_program(std::vector<std::string>(argv + 1, argv + argc));
}
