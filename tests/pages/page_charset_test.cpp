// The page's encoding as a browser finds it, and GBK pages read as UTF-8.
#include <gtest/gtest.h>

#include "common/text936.h"
#include "page/page_charset.h"

namespace {
using platform::page::declaredEncoding;
using platform::page::pageTextAsUtf8;

TEST(PageCharset, TheHeaderThenAByteOrderMarkThenAMetaDeclarationDecide) {
    struct Case { std::string body; std::string contentType; std::string encoding; };
    const Case cases[] = {
        {"<p>x", "text/html", "utf-8"},
        {"<p>x", "", "utf-8"},
        {"<p>x", "text/html; charset=GBK", "gb18030"},
        {"<p>x", "text/html;charset=\"gb2312\"", "gb18030"},
        {"<meta charset=big5><p>x", "text/html; charset=utf-8", "utf-8"},  // the header wins
        {"\xEF\xBB\xBF<meta charset=gbk>", "text/html", "utf-8"},
        {"<html><head><meta charset=\"GBK\">", "text/html", "gb18030"},
        {"<meta http-equiv=Content-Type content='text/html; charset=gb2312'>", "", "gb18030"},
        {"<meta name=viewport content='width=device-width'><meta charset=euc-jp>", "", "euc-jp"},
        {std::string(1100, ' ') + "<meta charset=gbk>", "", "utf-8"},  // too far in
        // A name ends at the first byte no encoding's name holds: a NUL or control byte never
        // reaches iconv inside it.
        {"<p>x", std::string("text/html; charset=gb2312\0garbage", 33), "gb18030"},
        {"<meta charset=\"euc-kr\x01big5\">", "", "euc-kr"},
        {"<p>x", "text/html; charset=\x7fgbk", "utf-8"},
    };
    for (const Case& c : cases) EXPECT_EQ(declaredEncoding(c.body, c.contentType), c.encoding) << c.body << " | " << c.contentType;
}

TEST(PageCharset, AGbkPageReadsAsUtf8AndUnknownEncodingsStayAsTheyAre) {
    const std::string utf8 = "<img alt=\"狗\" src=\"狗.png\">";
    const std::string gbk = common::utf8ToCp936(utf8);
    ASSERT_NE(gbk, utf8);
    EXPECT_EQ(pageTextAsUtf8(gbk, "text/html; charset=gbk"), utf8);
    EXPECT_EQ(pageTextAsUtf8("<meta charset=gb2312>" + gbk, ""), "<meta charset=gb2312>" + utf8);
    EXPECT_EQ(pageTextAsUtf8(utf8, "text/html; charset=utf-8"), utf8);
    EXPECT_EQ(pageTextAsUtf8("abc\xFF", "text/html; charset=no-such-encoding"), "abc\xFF");
}

}  // namespace
