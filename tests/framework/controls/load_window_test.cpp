// Windows built from view descriptions: the program's 'find' and 'stng'
// windows as loaded, their bindings, flags and keyboard focus (Tab through
// nested panels, the panel switch), the view factory and its registry,
// and damaged descriptions, which must fail cleanly.
//
// [SECTION] The program's windows
// [SECTION] Tab through nested panels
// [SECTION] The factory and its registry
// [SECTION] Descriptions built here
#include "framework/controls/load_window.h"

#include <gtest/gtest.h>

#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/focus.h"
#include "framework/controls/popup_button.h"
#include "framework/views/resource_container.h"
#include "framework/controls/static_controls.h"
#include "framework/controls/text_box.h"
#include "framework/controls/tick_box.h"
#include "framework/controls/view_factory.h"
#include "services/appearance.h"
#include "services/big_endian.h"
#include "services/error.h"
#include "tests/framework/controls/description_builder.h"
#include "tests/framework/views/view_driver.h"

namespace vh {
namespace {

using test::RecordSpec;
using test::WindowSpec;

constexpr const char* kFindIds[] = {"fin1", "nam1", "fin2", "nam2", "tknm", "exct", "tktp", "type", "tksz", "sizl",
                                    "sizh", "tkdc", "dtcl", "dtch", "tkdm", "dtml", "dtmh", "less", "more"};

uint32_t id_of(const char* s) { return test::code4(s); }

// A button by its title, any other view by its id.
std::string name_of(const View* v) {
  if (auto* button = dynamic_cast<const PushButton*>(v)) return button->title;
  return {char(v->id >> 24), char(v->id >> 16), char(v->id >> 8), char(v->id)};
}

struct LoadTest : ::testing::Test {
  HeadlessPlatform platform;
  WindowLayer layer{platform};
  test::ViewDriver user{platform, layer};

  void SetUp() override {
    apply_appearance({});
    register_program_view_classes();
  }
  Container* container(uint32_t id) { return user.as<Container>(id); }
  uint32_t focused_id(Window* w) {
    View* leaf = focused_leaf(*static_cast<Container*>(w->root()));
    return leaf ? leaf->id : 0;
  }
};

// [SECTION] The program's windows

TEST_F(LoadTest, TheFindDescriptionParsesToItsWholeSize) {
  uint32_t size = 0;
  const uint8_t* d = find_resource(four_cc("VWIN"), four_cc("find"), &size);
  ASSERT_EQ(size, 1856u);
  uint32_t window_data = read_be32(d + 8 + 20);
  size_t root_at = 8 + 40 + (window_data + 3) / 4 * 4;
  LoadedRecord root = load_view_record(nullptr, {d + root_at, size - root_at}, load_option::kConstantLabels, {});
  EXPECT_EQ(root_at + root.consumed, 1856u);
  auto* r = dynamic_cast<Container*>(root.view);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->children().size(), 2u);
  EXPECT_EQ(r->children()[0]->id, id_of("less"));
  EXPECT_EQ(static_cast<Container*>(r->children()[0].get())->children().size(), 6u);
  EXPECT_EQ(static_cast<Container*>(r->children()[1].get())->children().size(), 22u);

  const uint8_t* s = find_resource(four_cc("VWIN"), four_cc("stng"), &size);
  ASSERT_EQ(size, 604u);
  window_data = read_be32(s + 8 + 20);
  root_at = 8 + 40 + (window_data + 3) / 4 * 4;
  LoadedRecord settings = load_view_record(nullptr, {s + root_at, size - root_at}, load_option::kConstantLabels, {});
  EXPECT_EQ(root_at + settings.consumed, 604u);
  EXPECT_EQ(static_cast<Container*>(settings.view)->children().size(), 7u);
}

TEST_F(LoadTest, TheFindWindowAsLoaded) {
  View* bound[19] = {};
  std::vector<ViewBinding> bindings;
  for (size_t i = 0; i < 19; ++i) bindings.push_back({id_of(kFindIds[i]), &bound[i]});
  Window* w = load_window(layer, four_cc("find"), bindings);
  user.attach(w);
  for (size_t i = 0; i < 19; ++i) EXPECT_EQ(bound[i], user.view(id_of(kFindIds[i]))) << kFindIds[i];
  EXPECT_EQ(w->title(), "Vellumhoard Find");
  EXPECT_EQ(w->close_command, 202u);
  EXPECT_EQ(w->content_bounds().width(), 390);
  EXPECT_EQ(w->content_bounds().height(), 108);
  EXPECT_FALSE(w->shown());
  // 'less' visible, 'more' hidden; both keep the container's focus flag.
  View* less = user.view(id_of("less"));
  View* more = user.view(id_of("more"));
  EXPECT_TRUE(less->visible());
  EXPECT_FALSE(more->visible());
  EXPECT_TRUE(more->enabled());
  for (View* v : {less, more, user.view(id_of("nam1")), user.view(id_of("nam2"))})
    EXPECT_TRUE(v->flags & view_flag::kCanFocus) << v->id;
  // The initial focus: the root's on 'less', 'less''s on 'nam1'; 'more'
  // keeps 'nam2' for when it is shown.
  EXPECT_EQ(focused_id(w), id_of("nam1"));
  EXPECT_EQ(container(id_of("more"))->focused(), user.view(id_of("nam2")));
  // Text boxes: empty and editable; only 'tknm' starts ticked.
  auto* nam1 = user.as<TextBox>(id_of("nam1"));
  EXPECT_EQ(nam1->text(), "");
  EXPECT_TRUE(nam1->engine.editable());
  EXPECT_EQ(nam1->engine.options(), 0);
  EXPECT_EQ(nam1->scroller_options, 0x1400u);
  for (const char* tick : {"tknm", "exct", "tktp", "tksz", "tkdc", "tkdm"})
    EXPECT_EQ(user.as<TickBox>(id_of(tick))->state(), std::string(tick) == "tknm" ? kTickTicked : kTickClear) << tick;
  EXPECT_EQ(user.as<TickBox>(id_of("tknm"))->title, "Name Contains:");
  EXPECT_EQ(user.as<Label>(id_of("fin1"))->text(), "every catalog");
  // A caller's title replaces the record's.
  Window* titled = load_window(layer, four_cc("find"), {}, "Other Title");
  EXPECT_EQ(titled->title(), "Other Title");
}

TEST_F(LoadTest, TheSettingsWindowAsLoaded) {
  View* flfn = nullptr;
  View* flsi = nullptr;
  View* aprm = nullptr;
  ViewBinding bindings[] = {{id_of("flfn"), &flfn}, {id_of("flsi"), &flsi}, {id_of("aprm"), &aprm}};
  Window* w = load_window(layer, four_cc("stng"), bindings);
  EXPECT_EQ(w->title(), "Vellumhoard Settings");
  EXPECT_EQ(w->close_command, 102u);
  ASSERT_NE(dynamic_cast<PopupButton*>(flfn), nullptr);
  ASSERT_NE(dynamic_cast<TickBox*>(flsi), nullptr);
  auto* appearance = dynamic_cast<PopupButton*>(aprm);
  ASSERT_NE(appearance, nullptr);
  EXPECT_EQ(appearance->command, 103u);
  EXPECT_EQ(appearance->menu().options(), 2u);
  EXPECT_EQ(static_cast<TickBox*>(flsi)->title, "Use Small Icons in File Lists");
  // No record asks for the focus and there is no text box: nothing is
  // focused until the first Tab, which goes to the font popup.
  EXPECT_EQ(focused_id(w), 0u);
  w->show(true);
  layer.activate(w);
  user.attach(w);
  user.key(Key::kTab, {}, '\t');
  EXPECT_EQ(focused_id(w), id_of("flfn"));
  user.key(Key::kReturn, {}, '\r');  // key options 3: Return is "Save"
  user.key(Key::kEscape, {}, 27);
  EXPECT_EQ(user.commands(), (std::vector<uint32_t>{101, 102}));
}

// [SECTION] Tab through nested panels

TEST_F(LoadTest, TabWalksTheShownPanelAndTheSwitchMovesTheFocus) {
  Window* w = load_window(layer, four_cc("find"), {});
  user.attach(w);
  w->show(true);
  layer.activate(w);
  EXPECT_TRUE(user.view(id_of("nam1"))->active());
  auto walk = [&](int steps) {
    std::vector<std::string> seen;
    for (int i = 0; i < steps; ++i) {
      user.key(Key::kTab, {}, '\t');
      seen.push_back(name_of(focused_leaf(*static_cast<Container*>(w->root()))));
    }
    return seen;
  };
  EXPECT_EQ(walk(3), (std::vector<std::string>{"Find", "More Options", "nam1"}));
  // The panel switch, in either order of hiding and showing.
  for (bool show_first : {false, true}) {
    View* less = user.view(id_of("less"));
    View* more = user.view(id_of("more"));
    if (show_first) set_view_visible(more, true), set_view_visible(less, false);
    else set_view_visible(less, false), set_view_visible(more, true);
    EXPECT_EQ(focused_id(w), id_of("nam2")) << show_first;
    EXPECT_TRUE(user.view(id_of("nam2"))->active());
    EXPECT_FALSE(user.view(id_of("nam1"))->active());
    EXPECT_EQ(walk(3), (std::vector<std::string>{"exct", "tktp", "type"}));
    user.key(Key::kTab, Mod::kShift, '\t');
    EXPECT_EQ(focused_id(w), id_of("tktp"));
    // Back to the small panel: its own focus is where the user left it.
    set_view_visible(more, false);
    set_view_visible(less, true);
    EXPECT_EQ(focused_id(w), id_of("nam1"));
    // 'more' remembers 'tktp' for next time; start the next round at nam2.
    focus_view(*container(id_of("more")), user.view(id_of("nam2")));
  }
  // Typing goes to the focused box; Return runs the search (203).
  user.type("beach");
  EXPECT_EQ(user.as<TextBox>(id_of("nam1"))->text(), "beach");
  user.key(Key::kReturn, {}, '\r');
  EXPECT_EQ(user.commands(), std::vector<uint32_t>{203});
}

// [SECTION] The factory and its registry

TEST_F(LoadTest, TheFactoryKnowsEightKindsAndTheRegisteredOnes) {
  for (const char* kind : {"VUU!", "KNTR", "KLBL", "LABL", "TXTS", "BUTN", "SIKN", "HOLD", "BPMN", "TIKB"})
    EXPECT_NE(view_factory_lookup(id_of(kind)), nullptr) << kind;
  // Kinds made by code only are none of the eight built in (other tests of
  // this program may have registered them since).
  EXPECT_EQ(built_in_view_classes().size(), 8u);
  for (const char* kind : {"BOX!", "PRGS", "SPRZ", "LSTS", "zzzz"})
    for (const ViewClass* c : built_in_view_classes()) EXPECT_NE(c->type, id_of(kind)) << kind;
  EXPECT_EQ(view_factory_lookup(id_of("zzzz")), nullptr);
  size_t before = registered_view_class_count();
  register_program_view_classes();
  register_view_class(&tick_box_class());
  EXPECT_EQ(registered_view_class_count(), before);
  EXPECT_THROW(register_view_class(nullptr), SError);
}

// [SECTION] Descriptions built here

RecordSpec root_with(std::vector<RecordSpec> children) {
  RecordSpec root;
  root.type = "KNTR";
  root.bounds = {0, 0, 300, 200};
  root.data = test::container_data(1, 2, 3);
  root.children = std::move(children);
  return root;
}

TEST_F(LoadTest, RecordEdgeCases) {
  RecordSpec text;  // no data: an empty, editable box
  text.type = "TXTS";
  text.id = id_of("txt0");
  text.flags = 0x001C;  // visible, enabled, initial focus
  RecordSpec button;  // the title's length runs past the data
  button.type = "BUTN";
  button.id = id_of("btn0");
  button.data = test::titled_data(11, "Go", 40);
  RecordSpec label;
  label.type = "KLBL";
  label.id = id_of("lbl0");
  label.data = test::label_data("Private");
  RecordSpec first, second;  // the same id twice
  first.id = second.id = id_of("twin");
  RecordSpec hold;  // a placeholder is never visible
  hold.type = "HOLD";
  hold.id = id_of("hold");
  hold.data = {0, 0, 0, 7, 0, 0, 0, 9};
  std::vector<uint8_t> d = test::description({}, root_with({text, button, label, first, second, hold}));
  View* twin = nullptr;
  ViewBinding bindings[] = {{id_of("twin"), &twin}};
  Window* w = load_window_from(layer, d, 0, bindings);
  user.attach(w);
  auto* box = user.as<TextBox>(id_of("txt0"));
  EXPECT_EQ(box->text(), "");
  EXPECT_TRUE(box->engine.editable());
  EXPECT_EQ(box->scroller_options, 0x1400u);
  EXPECT_EQ(focused_id(w), id_of("txt0"));
  EXPECT_EQ(user.as<PushButton>(id_of("btn0"))->title, "");
  // Without the constant-labels option a 'KLBL' is a 'LABL' with its own
  // copy of the text.
  auto* l = user.as<Label>(id_of("lbl0"));
  EXPECT_FALSE(l->constant());
  EXPECT_EQ(l->view_class->type, id_of("LABL"));
  std::fill(d.begin(), d.end(), 0);
  EXPECT_EQ(l->text(), "Private");
  EXPECT_EQ(twin, static_cast<Container*>(w->root())->children()[4].get());  // the one loaded last
  auto* h = user.as<Placeholder>(id_of("hold"));
  EXPECT_FALSE(h->visible());
  EXPECT_EQ(h->first, 7u);
  EXPECT_EQ(h->second, 9u);
}

TEST_F(LoadTest, WindowRecordLimitsAndBackground) {
  struct Case {
    uint16_t limits[4];
    int32_t min_w, min_h, max_w, max_h;
  } cases[] = {
      {{10, 10, 5000, 0}, 50, 40, 4000, 40},
      {{300, 100, 200, 90}, 300, 100, 300, 100},
      {{0, 0, 0, 0}, 50, 50, 4000, 4000},  // all 0: the defaults stay
  };
  for (const Case& c : cases) {
    WindowSpec spec;
    std::copy(c.limits, c.limits + 4, spec.limits);
    Window* w = load_window_from(layer, test::description(spec, root_with({})), 0, {});
    EXPECT_EQ(w->native.min_width, c.min_w);
    EXPECT_EQ(w->native.min_height, c.min_h);
    EXPECT_EQ(w->native.max_width, c.max_w);
    EXPECT_EQ(w->native.max_height, c.max_h);
  }
  WindowSpec coloured;
  coloured.background = 0;
  coloured.rgb[0] = 0x12, coloured.rgb[1] = 0x34, coloured.rgb[2] = 0x56;
  Window* w = load_window_from(layer, test::description(coloured, root_with({})), 0, {});
  EXPECT_EQ(w->native.background_colour, Colour(0x123456));
  WindowSpec themed;
  themed.background = 30;
  w = load_window_from(layer, test::description(themed, root_with({})), 0, {});
  EXPECT_EQ(w->native.background, 30);
  EXPECT_FALSE(w->native.background_colour);
}

// Damaged descriptions: each raises its error and leaves no window.
TEST_F(LoadTest, DamagedDescriptionsFailCleanly) {
  std::vector<uint8_t> good = test::description({}, root_with({}));
  auto with = [&](size_t at, uint8_t byte) {
    std::vector<uint8_t> d = good;
    d[at] = byte;
    return d;
  };
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
  auto built = [](const RecordSpec& root, WindowSpec spec = {}) { return test::description(spec, root); };
  RecordSpec unknown;
  unknown.type = "ZZZZ";
  RecordSpec too_long;
  too_long.data_length = 5000;
  RecordSpec box;
  box.type = "BOX!";  // code only: unknown to the factory
  RecordSpec deep = root_with({});
  for (int i = 0; i < 70; ++i) deep = root_with({deep});
  RecordSpec missing_children = root_with({RecordSpec{}});
  missing_children.child_count = 3;
  WindowSpec bad_background;
  bad_background.background = 204;
  WindowSpec long_title;
  long_title.title = std::string(200, 't');
  std::vector<uint8_t> title_past_data = built(root_with({}), long_title);
  title_past_data[8 + 20 + 3] = 44 + 10;  // the data ends before the title does

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t code;
  } cases[] = {
      {"7 bytes", cut(7), err::kCorrupt},
      {"magic", with(1, 'X'), err::kBadFormat},
      {"version", with(5, 2), err::kBadVersion},
      {"47 bytes", cut(47), err::kCorrupt},
      {"not VWIN", with(8, 'X'), err::kCorrupt},
      {"window data of 43", with(8 + 23, 43), err::kCorrupt},
      {"window data past the end", with(8 + 22, 0x10), err::kCorrupt},
      {"title past the data", title_past_data, err::kCorrupt},
      {"background 204", built(root_with({}), bad_background), err::kInvalidValue},
      {"no root record", cut(good.size() - 52), err::kCorrupt},
      {"root cut short", cut(good.size() - 1), err::kCorrupt},
      {"data length past the end", built(root_with({too_long})), err::kCorrupt},
      {"unknown kind", built(root_with({unknown})), err::kUnknownViewClass},
      {"code-only kind", built(root_with({box})), err::kUnknownViewClass},
      {"children missing", built(missing_children), err::kCorrupt},
      {"nested too deep", built(deep), err::kCorrupt},
  };
  for (const Case& c : cases) {
    try {
      load_window_from(layer, c.bytes, 0, {});
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const SError& e) {
      EXPECT_EQ(e.code, c.code) << c.what;
    }
    EXPECT_TRUE(layer.windows().empty()) << c.what;
  }
  EXPECT_NO_THROW(load_window_from(layer, good, 0, {}));
  EXPECT_THROW(load_window(layer, four_cc("xxxx"), {}), SError);
}

}  // namespace
}  // namespace vh
