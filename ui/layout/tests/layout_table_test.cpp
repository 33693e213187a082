#include "ui/layout/layout_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace vantrel::layout {
namespace {

// Every key operation is started by exactly one button, and the buttons'
// start states are what the decimal radix leaves enabled.
TEST(LayoutTable, EachKeyHasOneButtonEnabledAsInDecimal) {
  std::set<Key> seen;
  for (const Control& c : mainWindowLayout().controls) {
    if (c.binding != Binding::Key)
      continue;
    ASSERT_TRUE(c.key.has_value()) << c.name;
    EXPECT_TRUE(seen.insert(*c.key).second) << c.name;
    EXPECT_EQ(c.kind, ControlKind::PushButton) << c.name;
    EXPECT_EQ(c.enabled, keyEnabledIn(Radix::Decimal, *c.key)) << c.name;
    EXPECT_EQ(controlForKey(*c.key), &c);
  }
  EXPECT_EQ(seen.size(), kKeyCount);
}

TEST(LayoutTable, RadioButtonsShareOneGroupAndOnlyDecimalStartsChecked) {
  for (Radix r : {Radix::Binary, Radix::Octal, Radix::Decimal, Radix::Hexadecimal}) {
    const Control* c = controlForRadix(r);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->parent, "分组框2");
    EXPECT_EQ(c->checked, r == Radix::Decimal) << c->name;
  }
}

// The visible controls lie inside the client area (分组框1 pokes 3 pixels
// above it by design) and the hidden holders right of or below it.
TEST(LayoutTable, VisibleControlsFitTheClientAreaAndHoldersLieOutside) {
  const WindowLayout& w = mainWindowLayout();
  for (const Control& c : w.controls) {
    const Point p = clientPosition(w, c);
    const bool outside = p.x >= w.clientWidth || p.y >= w.clientHeight;
    EXPECT_EQ(outside, c.hiddenHolder) << c.name;
    if (c.hiddenHolder)
      continue;
    EXPECT_LE(p.x + c.width, w.clientWidth) << c.name;
    EXPECT_LE(p.y + c.height, w.clientHeight) << c.name;
    EXPECT_GE(p.y + c.height, 0) << c.name;
  }
}

TEST(LayoutTable, NamesAreUniqueAndParentsAreGroupBoxes) {
  for (const WindowLayout* w : {&mainWindowLayout(), &voiceWindowLayout()}) {
    std::set<std::string_view> names;
    for (const Control& c : w->controls) {
      EXPECT_FALSE(c.name.empty());
      EXPECT_TRUE(names.insert(c.name).second) << c.name;
      if (c.parent.empty())
        continue;
      const Control* box = findControl(*w, c.parent);
      ASSERT_NE(box, nullptr) << c.name;
      EXPECT_EQ(box->kind, ControlKind::GroupBox) << c.name;
    }
  }
}

TEST(LayoutTable, MenuTextsHaveNoAccessKeysAndEveryMenuExists) {
  const auto titles = menuBarTitles();
  for (const MenuItem& item : menuItems()) {
    EXPECT_EQ(std::string(item.text).find('&'), std::string::npos) << item.text;
    EXPECT_NE(std::find(titles.begin(), titles.end(), item.menu), titles.end()) << item.menu;
  }
}

}  // namespace
}  // namespace vantrel::layout
