/*
 * Feeds text through a PageStream into an HtmlView with no dialog around them, and reads back the
 * messages the view recorded. Attach comes first, then Begin, Append and End for each page. Text
 * waits in a buffer of 1,023 characters, and the view's document changes only at End.
 */
#include <gtest/gtest.h>

#include "karavel/phrasebook/app/page_dialog.h"

namespace karavel::phrasebook {
namespace {

std::vector<std::u16string> Chunks(const ui::HtmlView& view) {
  std::vector<std::u16string> chunks;
  for (const auto& e : view.events()) {
    if (e.message == ui::kDtmAddTextW) chunks.push_back(e.text);
  }
  return chunks;
}

TEST(PageStream, SendsAnEmptyFirstAddThenFullChunksThenTheRestAndTheEnd) {
  ui::HtmlView view(kHtmlViewId);
  PageStream stream;
  stream.Attach(&view);
  stream.Begin();
  // 2,500 characters fill the buffer twice, 2 × 1,023 = 2,046, and leave 454 for End to send.
  const std::u16string text(2500, u'あ');
  stream.Append(text);
  stream.End();
  auto chunks = Chunks(view);
  ASSERT_EQ(chunks.size(), 4u);
  EXPECT_EQ(chunks[0], u"");
  EXPECT_EQ(chunks[1].size(), 1023u);
  EXPECT_EQ(chunks[2].size(), 1023u);
  EXPECT_EQ(chunks[3].size(), 2500u - 2046u);
  EXPECT_EQ(view.events().back().message, ui::kDtmEndOfSource);
  EXPECT_EQ(view.lastDocument(), text);
}

TEST(PageStream, AFullBufferAtTheEndIsSentBeforeAnEmptyLastAdd) {
  ui::HtmlView view(kHtmlViewId);
  PageStream stream;
  stream.Attach(&view);
  stream.Begin();
  stream.Append(std::u16string(1023, u'x'));
  stream.End();
  auto chunks = Chunks(view);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[1].size(), 1023u);
  EXPECT_EQ(chunks[2], u"");  // EndPage sends what waits, even nothing
  EXPECT_EQ(view.completedDocuments(), 1);
}

TEST(PageStream, ANewPageReplacesTheDocument) {
  ui::HtmlView view(kHtmlViewId);
  PageStream stream;
  stream.Attach(&view);
  stream.Begin();
  stream.Append(u"one");
  stream.End();
  stream.Begin();
  stream.Append(u"two");
  // The second page is still open, so the view must go on reporting the first one.
  EXPECT_EQ(view.lastDocument(), u"one");
  stream.End();
  EXPECT_EQ(view.lastDocument(), u"two");
}

}  // namespace
}  // namespace karavel::phrasebook
