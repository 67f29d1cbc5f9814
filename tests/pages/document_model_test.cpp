// The document objects over a parsed page, without the network: what a late-bound caller reads.
#include <gtest/gtest.h>

#include "page/nesting_cap.h"

#include "page/document_objects.h"
#include "page/page_model.h"

namespace {

using platform::callMethod;
using platform::getProperty;
using platform::ObjectRef;
using platform::putProperty;
using platform::Variant;

ObjectRef documentOf(const std::string& html, const std::string& location = "http://site.test/dir/page.html") {
    return platform::page::makeDocumentObject(platform::page::buildPageModel(html, location), 0);
}

ObjectRef object(const Variant& v) { return v.toObject(); }
std::string text(const ObjectRef& o, const char* name) { return getProperty(o, name).toText(); }
std::int64_t length(const ObjectRef& collection) { return getProperty(collection, "length").toInteger(); }
ObjectRef tags(const ObjectRef& collection, const char* name) { return object(callMethod(collection, "tags", {name})); }
// The index is a Variant so that tests can pass whole numbers, fractions, strings or an empty
// value, as a late-bound caller might.
ObjectRef item(const ObjectRef& collection, Variant index) { return object(callMethod(collection, "item", {index})); }

// Two image buttons, an input without a type, three imgs (one address twice), <base href>.
const char* kResultsPage = R"(<!DOCTYPE html>
<html><head><base href="http://pics.test/base/"><title>results</title></head>
<body>
  <input type="image" src="button1.png">
  <p><input type="IMAGE" src="//cdn.test/button2.gif"></p>
  <input name="word">
  <img src="one.jpg" alt="first">
  <div><img src="http://abs.test/two.png"></div>
  <img src="one.jpg">
  <input type="submit" value="go">
</body></html>)";

TEST(DocumentModel, InputsAndImagesInDocumentOrderWithBrowserSourcesAndTypes) {
    ObjectRef document = documentOf(kResultsPage);
    ObjectRef body = object(getProperty(document, "body"));
    ASSERT_TRUE(body);
    EXPECT_EQ(text(body, "tagName"), "BODY");
    ObjectRef all = object(getProperty(body, "all"));

    ObjectRef inputs = tags(all, "input");
    // The loop below indexes four expected rows, so a different count has to end the test here.
    ASSERT_EQ(length(inputs), 4);
    struct Expected { const char* type; const char* src; };
    // Relative sources follow the base element, not the page's location. "//cdn.test/button2.gif"
    // takes only the scheme from it. An input without a type reads as "text", and "IMAGE" reads in
    // lowercase.
    const Expected inputsExpected[] = {{"image", "http://pics.test/base/button1.png"},
                                       {"image", "http://cdn.test/button2.gif"},
                                       {"text", ""},
                                       {"submit", ""}};
    for (int i = 0; i < 4; ++i) {
        ObjectRef input = item(inputs, static_cast<double>(i));
        EXPECT_EQ(text(input, "tagName"), "INPUT");
        EXPECT_EQ(text(input, "type"), inputsExpected[i].type) << i;
        EXPECT_EQ(text(input, "src"), inputsExpected[i].src) << i;
    }

    // Tag names are matched without regard to case: "IMG" here and "input" above both find their
    // elements.
    ObjectRef images = tags(all, "IMG");
    ASSERT_EQ(length(images), 3);
    EXPECT_EQ(text(item(images, 0), "src"), "http://pics.test/base/one.jpg");
    EXPECT_EQ(text(item(images, 1.0), "src"), "http://abs.test/two.png");
    // A fractional index is truncated: 2.9 gives 2, the third picture. Rounding would give 3,
    // which is past the end.
    EXPECT_EQ(text(item(images, 2.9), "src"), "http://pics.test/base/one.jpg");
    EXPECT_EQ(text(item(images, 0), "type"), "");

    ObjectRef documentImages = object(getProperty(document, "images"));
    EXPECT_EQ(length(documentImages), 3);
    // The base element changes how sources resolve but leaves the document's own location as it
    // was.
    EXPECT_EQ(text(document, "location"), "http://site.test/dir/page.html");
}

// The page has five pictures, two image inputs and three imgs. one.jpg appears twice and is listed
// once, at its first position, which leaves four addresses in document order.
TEST(DocumentModel, OneAddressOnSeveralPicturesIsLoadedOnce) {
    auto model = platform::page::buildPageModel(kResultsPage, "http://site.test/dir/page.html");
    EXPECT_EQ(model->pictureAddresses,
              (std::vector<std::string>{"http://pics.test/base/button1.png", "http://cdn.test/button2.gif",
                                        "http://pics.test/base/one.jpg", "http://abs.test/two.png"}));
}

TEST(DocumentModel, ItemOutOfRangeOrNotAnIndexIsEmpty) {
    ObjectRef images = object(getProperty(documentOf(kResultsPage), "images"));
    // With three images, 3 is the first index past the end. 1e12 does not fit a 32-bit integer, so
    // it must be refused before any narrowing could turn it into a valid index.
    for (Variant index : {Variant(3), Variant(-1), Variant(1e12), Variant("x"), Variant()})
        EXPECT_TRUE(callMethod(images, "item", {index}).isEmpty()) << index.toText();
    EXPECT_TRUE(callMethod(images, "item").isEmpty());
    // A string holding a number does work as an index, unlike "x" above.
    EXPECT_EQ(text(item(images, Variant("1")), "src"), "http://abs.test/two.png");
}

TEST(DocumentModel, AllCollectionsAreDocumentOrderAndTagsNarrowThem) {
    ObjectRef document = documentOf("<div id=a><span><b>x</b></span><i></i></div><p></p>");
    ObjectRef all = object(getProperty(document, "all"));
    std::vector<std::string> names;
    for (std::int64_t i = 0; i < length(all); ++i) names.push_back(text(item(all, i), "tagName"));
    // The markup has no html, head or body tags. The parser adds them, and they take the first
    // three places in the collection.
    EXPECT_EQ(names, (std::vector<std::string>{"HTML", "HEAD", "BODY", "DIV", "SPAN", "B", "I", "P"}));

    ObjectRef div = item(tags(all, "div"), 0);
    ObjectRef inside = object(getProperty(div, "all"));
    EXPECT_EQ(length(inside), 3);  // span, b, i: descendants only
    // The p follows the div instead of lying inside it, so narrowing the div's own collection must
    // not find it.
    EXPECT_EQ(length(tags(inside, "p")), 0);
    // Narrowing a collection that is already narrowed keeps its matching members: the span is
    // looked for among the collected elements themselves, not among their descendants.
    EXPECT_EQ(text(item(tags(tags(all, "SPAN"), "span"), 0), "tagName"), "SPAN");
}

TEST(DocumentModel, SourcesOfElementsWithoutOrWithEmptySrc) {
    ObjectRef document = documentOf("<img><img src=''><img src='  a.png '><script src=s.js></script>");
    ObjectRef all = object(getProperty(document, "all"));
    ObjectRef images = tags(all, "img");
    EXPECT_EQ(text(item(images, 0), "src"), "");
    EXPECT_EQ(text(item(images, 1), "src"), "http://site.test/dir/page.html");  // resolves to the page
    EXPECT_EQ(text(item(images, 2), "src"), "http://site.test/dir/a.png");
    EXPECT_EQ(text(item(tags(all, "script"), 0), "src"), "http://site.test/dir/s.js");
    // Only the picture with a real address is loaded.
    auto model = platform::page::buildPageModel("<img><img src=''><img src='a.png'>", "http://site.test/");
    // An img without src and one with an empty src add nothing here, although the empty one's src
    // property reads as the page's address. Loading that would fetch the page as a picture.
    EXPECT_EQ(model->pictureAddresses, std::vector<std::string>{"http://site.test/a.png"});
}

// For an input, a missing, empty or unknown type such as "imag" reads as "text", and known ones
// read in lowercase. The object element's type comes back as its attribute gives it.
TEST(DocumentModel, InputTypesReadAsABrowserReportsThem) {
    ObjectRef document = documentOf(
        "<input><input type=''><input type=ImAgE><input type=imag><input type=CheckBox><button type=reset>"
        "</button><object type=application/x-thing></object>");
    ObjectRef all = object(getProperty(document, "all"));
    ObjectRef inputs = tags(all, "input");
    const char* expected[] = {"text", "text", "image", "text", "checkbox"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(text(item(inputs, i), "type"), expected[i]) << i;
    EXPECT_EQ(text(item(tags(all, "button"), 0), "type"), "reset");
    EXPECT_EQ(text(item(tags(all, "object"), 0), "type"), "application/x-thing");
}

TEST(DocumentModel, ContentEditableReadsInheritUnlessSetAndTakesOnlyItsThreeValues) {
    ObjectRef document = documentOf("<img src=a.png><p contenteditable>x</p><p contenteditable=bogus></p>");
    ObjectRef all = object(getProperty(document, "all"));
    ObjectRef image = item(tags(all, "img"), 0);
    EXPECT_EQ(text(image, "contentEditable"), "inherit");
    // The attribute without a value counts as "true", whereas an unknown value such as "bogus"
    // falls back to "inherit".
    EXPECT_EQ(text(item(tags(all, "p"), 0), "contentEditable"), "true");
    EXPECT_EQ(text(item(tags(all, "p"), 1), "contentEditable"), "inherit");

    // putProperty's result tells whether the value was accepted. Letter case is ignored on
    // writing, and reading gives the lowercase form.
    EXPECT_TRUE(putProperty(image, "contentEditable", "TRUE"));
    EXPECT_EQ(text(image, "contentEditable"), "true");
    // The same element reached again sees the change.
    EXPECT_EQ(text(item(object(getProperty(document, "images")), 0), "contentEditable"), "true");
    EXPECT_TRUE(putProperty(image, "contentEditable", "false"));
    EXPECT_EQ(text(image, "contentEditable"), "false");
    EXPECT_FALSE(putProperty(image, "contentEditable", "yes"));
    EXPECT_FALSE(putProperty(image, "contentEditable", Variant()));
    // The two refused writes must leave the earlier "false" in place and not reset it to
    // "inherit".
    EXPECT_EQ(text(image, "contentEditable"), "false");
    EXPECT_TRUE(putProperty(image, "contentEditable", "Inherit"));
    EXPECT_EQ(text(image, "contentEditable"), "inherit");
    // src can be read but not written through this interface, so the write is refused.
    EXPECT_FALSE(putProperty(image, "src", "x.png"));
}

TEST(DocumentModel, AttributesTextAndNames) {
    ObjectRef document = documentOf("<p id=x Data-Word='猫'>a<b>b</b><script>no()</script>c<br>d</p>");
    // Index 3 is the p, after the HTML, HEAD and BODY elements that the parser supplies.
    ObjectRef p = item(object(getProperty(document, "all")), 3);
    EXPECT_EQ(callMethod(p, "getAttribute", {"data-word"}).toText(), "猫");
    EXPECT_EQ(callMethod(p, "getAttribute", {"ID"}).toText(), "x");
    EXPECT_TRUE(callMethod(p, "getAttribute", {"missing"}).isEmpty());
    // Text of nested elements is joined in order, the script's content is left out and br becomes
    // a line break: a, b, c, newline, d.
    EXPECT_EQ(text(p, "innerText"), "abc\nd");
    // Late-bound names are not case-sensitive; unknown names are empty.
    EXPECT_EQ(text(p, "TAGNAME"), "P");
    EXPECT_TRUE(getProperty(p, "noSuchName").isEmpty());
    EXPECT_TRUE(callMethod(document, "noSuchMethod").isEmpty());
}

TEST(DocumentModel, ControlRangesComeFromTheBodyAndTakeOnlyPictures) {
    ObjectRef document = documentOf("<img src=a.png><input type=image src=b.png><input src=c.png><p></p>");
    ObjectRef body = object(getProperty(document, "body"));
    ObjectRef all = object(getProperty(document, "all"));
    // Only the body offers createControlRange. On another element the call gives an empty value,
    // like an unknown method.
    EXPECT_TRUE(callMethod(item(tags(all, "p"), 0), "createControlRange").isEmpty());
    ObjectRef range = object(callMethod(body, "createControlRange"));
    ASSERT_TRUE(range);

    callMethod(range, "add", {Variant(item(tags(all, "p"), 0))});
    // Inputs are numbered in document order: 0 is the image button and 1 is the input without a
    // type, which counts as text and is refused.
    callMethod(range, "add", {Variant(item(tags(all, "input"), 1))});  // a text input
    callMethod(range, "add", {Variant("not an element")});
    EXPECT_EQ(length(range), 0);
    // Elements of another page are not this page's.
    ObjectRef other = documentOf("<img src=a.png>");
    // This element is a picture and would be accepted by a range of its own page. It is refused
    // only because it belongs to a different document.
    callMethod(range, "add", {Variant(item(object(getProperty(other, "images")), 0))});
    EXPECT_EQ(length(range), 0);

    callMethod(range, "add", {Variant(item(tags(all, "img"), 0))});
    callMethod(range, "add", {Variant(item(tags(all, "input"), 0))});
    // Both kinds of picture are accepted, the img and the image input. The earlier refusals did
    // not spoil the range for later additions.
    EXPECT_EQ(length(range), 2);
    // Nothing was loaded for this page: there is no picture to copy.
    EXPECT_EQ(callMethod(range, "execCommand", {"Copy"}).toInteger(), 0);
}

TEST(DocumentModel, MalformedPagesStillGiveABody) {
    const char* pages[] = {"", "<", "<<<>>>", "</body></html><img src=a.png", "<table><tr><td><img src=a.png></table>",
                           "<html><html><body><body><img src=a.png>", "\xff\xfe\x00<img src=\"\xc3", "<svg><image href=x/><img src=a.png></svg>",
                           "<frameset><frame src=f.html></frameset>"};
    for (const char* page : pages) {
        ObjectRef document = documentOf(page);
        ObjectRef body = object(getProperty(document, "body"));
        // Everything after this reads through the body, so a null one ends the test and prints the
        // page that caused it.
        ASSERT_TRUE(body) << page;
        // Even an empty page has three elements: html, head and a body or frameset.
        EXPECT_GE(length(object(getProperty(document, "all"))), 3) << page;
    }
    ObjectRef frames = documentOf("<frameset><frame src=f.html></frameset>");
    // On a frameset page the body property returns the frameset element, so callers can't rely on
    // its tagName being BODY.
    EXPECT_EQ(text(object(getProperty(frames, "body")), "tagName"), "FRAMESET");
}

TEST(DocumentModel, DeeplyNestedPagesAreWalkedWithoutExhaustingTheStack) {
    using platform::page::kMaxNesting;
    // open is repeated depth times with no end tags, and kept is how many of those elements should
    // remain in the model.
    struct Case { const char* open; int depth; int kept; };
    // Block elements make the parser's scope checks walk the open elements, so their depth
    // would cost the square: beyond kMaxNesting the tags are left out and their content joins
    // the deepest element kept.
    for (Case c : {Case{"<span>", 100000, kMaxNesting}, Case{"<div>", 100000, kMaxNesting},
                   Case{"<div>", 3000, 3000}}) {
        std::string html;
        for (int i = 0; i < c.depth; ++i) html += c.open;
        html += "<img src=deep.png>";
        ObjectRef document = documentOf(html);
        ObjectRef all = object(getProperty(object(getProperty(document, "body")), "all"));
        // The additional one is the img, which survives even when the tags around it are left out.
        // For the 3000 row the count is 3001.
        EXPECT_EQ(length(all), c.kept + 1) << c.open << c.depth;
        ObjectRef images = tags(all, "img");
        ASSERT_EQ(length(images), 1);
        EXPECT_EQ(text(item(images, 0), "src"), "http://site.test/dir/deep.png");
        // The outermost element does not list itself: it has kept - 1 nested elements plus the
        // img, which makes kept.
        EXPECT_EQ(length(object(getProperty(item(all, 0), "all"))), c.kept);
        // Reading the text also has to walk the full depth. The page holds no text, so the result
        // is empty.
        EXPECT_EQ(text(object(getProperty(document, "body")), "innerText"), "");
    }
}

// capNesting gives an empty optional when the page is within both limits, and the shortened markup
// otherwise. A caller must therefore go on using its own page text when nothing comes back.
TEST(PageCaps, LeaveOutTheTagsTooDeepAndCutThePageAfterTheElementsKept) {
    using platform::page::capNesting;
    struct Case { const char* page; std::size_t elements; std::optional<std::string> capped; };
    // Far more elements than any page in the table has, so rows using it are limited by depth
    // alone.
    const std::size_t any = 1000;
    // Worked through: in the row with five nested divs, the fourth and fifth are too deep and lose
    // both their tags. That leaves three kept elements, which reaches the limit, so the page is
    // cut just before the p, the next start tag that would be kept.
    const Case cases[] = {
        // At most three open elements.
        {"<div><div><div>x</div></div></div>", any, std::nullopt},
        {"<div><div><div><div>x</div></div></div></div>", any, "<div><div><div>x</div></div></div>"},
        {"<div><span><b>x<i>y</i></b></span></div>", any, "<div><span><b>xy</b></span></div>"},
        // Void and self-closing-by-sibling elements never make a page deep.
        {"<div><ul><li>a<li>b<li>c<li>d<li>e</ul><br><br><br><img src=a.png></div>", any, std::nullopt},
        // Markup inside scripts, comments and quoted attribute values is not markup.
        {"<div><div><script>'<div><div><div>'</script><!-- <div><div> --><a title='>'>x</a></div></div>", any,
         std::nullopt},
        // Tags of other names close normally; only the left-out ones lose their end tags.
        {"<div><div><div><section>x</div></section></div></div>", any, "<div><div><div>x</div></div></div>"},
        // At most three elements: the page ends before the fourth start tag.
        {"<p>a</p><p>b</p><p>c</p>", 3, std::nullopt},
        {"<p>a</p><p>b</p><p>c</p><p>d</p>", 3, "<p>a</p><p>b</p><p>c</p>"},
        {"<b><i><u>x</u></i><s>y</s></b>", 3, "<b><i><u>x</u></i>"},
        // End tags, comments, doctypes and the content of scripts are no elements.
        {"<!doctype html><!-- <p><p> --><script>'<p><p><p>'</script><p>a</p></p></p><p>b", 3, std::nullopt},
        // Start tags left out for their depth are not kept, so they do not count.
        {"<div><div><div><div><div>x</div></div></div></div></div><p>y", 3, "<div><div><div>x</div></div></div>"},
    };
    // The second argument is the nesting limit of three that the rows are written for, and the
    // third is each row's element limit. Comparing optionals keeps "unchanged" apart from a result
    // that is merely an empty string.
    for (const Case& c : cases) EXPECT_EQ(capNesting(c.page, 3, c.elements), c.capped) << c.page;
}

}  // namespace
