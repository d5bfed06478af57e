/*
 * Feeds HtmlView text in pieces followed by an end-of-source message, and checks what counts as
 * the current and as the last completed document. Taps depend on that state, because a link works
 * only once its document is complete.
 */
#include "karavel/ui/html_view.h"

#include <gtest/gtest.h>

namespace karavel::ui {
namespace {

TEST(HtmlView, KeepsCurrentAndLastCompletedDocuments) {
  HtmlView view(2048);
  view.Handle(kDtmAddTextW, 0, u"");
  view.Handle(kDtmAddTextW, 0, u"<p>one");
  view.Handle(kDtmAddTextW, 0, u"</p>");
  EXPECT_EQ(view.currentDocument(), u"<p>one</p>");
  EXPECT_EQ(view.lastDocument(), u"");
  view.Handle(kDtmEndOfSource, 0, nullptr);
  EXPECT_EQ(view.lastDocument(), u"<p>one</p>");

  // A new document replaces the current one; the last completed one stays until it ends.
  view.Handle(kDtmAddTextW, 0, u"");
  view.Handle(kDtmAddTextW, 0, u"two");
  EXPECT_EQ(view.currentDocument(), u"two");
  EXPECT_EQ(view.lastDocument(), u"<p>one</p>");
  view.Handle(kDtmEndOfSource, 0, nullptr);
  EXPECT_EQ(view.lastDocument(), u"two");
  EXPECT_EQ(view.completedDocuments(), 2);
  // Five text messages, empty ones included, and two ends of source make seven.
  EXPECT_EQ(view.events().size(), 7u);
}

TEST(HtmlView, TapsOnlyLinksOfTheShownDocument) {
  HtmlView view(2048);
  std::vector<std::u16string> taps;
  view.SetLinkHandler([&](int id, const std::u16string& target) {
    EXPECT_EQ(id, 2048);
    taps.push_back(target);
  });
  view.Handle(kDtmAddTextW, 0, u"<a href=\"C_駅\">駅</a> <A HREF='S_12'>x</A>");
  EXPECT_FALSE(view.TapLink(u"C_駅"));  // not completed yet
  view.Handle(kDtmEndOfSource, 0, nullptr);
  EXPECT_TRUE(view.TapLink(u"C_駅"));
  EXPECT_TRUE(view.TapLink(u"S_12"));
  EXPECT_FALSE(view.TapLink(u"S_13"));
  // The refused taps, the early one and the unknown target, never reached the handler.
  EXPECT_EQ(taps, (std::vector<std::u16string>{u"C_駅", u"S_12"}));
}

TEST(HtmlView, FindsLinkTargetsInTheirWrittenForms) {
  // The abbr tag only begins like a link, an unquoted value ends at the bracket, a bracket inside
  // quotes belongs to the value, and an unclosed quote yields nothing.
  auto t = LinkTargets(u"<a href=\"A\"><img src=x></a><abbr href=\"no\"><a name=x href=B>"
                       u"<a\nhref = \"C>D\">x</a><a href=\"unterminated");
  EXPECT_EQ(t, (std::vector<std::u16string>{u"A", u"B", u"C>D"}));
}

TEST(HtmlView, ServesTheSelectionAsAStreamInPieces) {
  HtmlView view(2048);
  view.SetSelection(u"你好");
  SelectionStream stream(u"");
  view.Handle(kDtmCopySelectionToNewIStream, 0, nullptr, &stream);
  char buf[3];
  // The two characters make four bytes: three, then one, then zero at the end.
  EXPECT_EQ(stream.Read(buf, 3), 3u);
  EXPECT_EQ(stream.Read(buf, 3), 1u);
  EXPECT_EQ(stream.Read(buf, 3), 0u);
}

}  // namespace
}  // namespace karavel::ui
