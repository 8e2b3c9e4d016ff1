// The shared utilities: const_string, lazy_ostream, colour escapes and XML
// escaping. The umbrella header comes first, so it also compiles on its own.
#include <vexil/test/unit_test.hpp>
#include <vexil/test/support/color.hpp>
#include <vexil/test/support/xml_escape.hpp>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

using vexil::const_string;

// const_string is a view with a length. A null pointer counts as empty, "zz" sorts before "aaa"
// because two is less than three, and printing goes by length and does not stop at a zero byte.
TEST(ConstString, ViewsAndCompares) {
    std::string s = "abc";
    const_string v(s);
    EXPECT_EQ(v.size(), 3u);
    EXPECT_TRUE(v == "abc");
    EXPECT_TRUE(const_string().is_empty());
    EXPECT_TRUE(const_string(static_cast<char const*>(nullptr)).is_empty());
    // Ordering is by length first, then by characters.
    EXPECT_TRUE(const_string("zz") < const_string("aaa"));
    EXPECT_TRUE(const_string("ab") < const_string("ac"));
    std::ostringstream os;
    os << const_string("a\0b", 3);
    // The expected string needs its length as well; without it, it would end at the zero byte and
    // hold just "a".
    EXPECT_EQ(os.str(), std::string("a\0b", 3));
}

TEST(LazyOstream, DefersAndPrintsOldestFirst) {
    // The shared root of a chain holds no value itself, which is how an empty chain is recognised.
    EXPECT_TRUE(vexil::lazy_ostream::instance().empty());
    int i = 42;
    std::ostringstream os;
    // The chain refers to its temporaries, so it is printed within the full expression.
    EXPECT_FALSE((vexil::lazy_ostream::instance() << "i=" << i << ' ' << 1.5)(os).fail());
    EXPECT_EQ(os.str(), "i=42 1.5");
}

TEST(Color, OnlyStandardStreamsReceiveEscapes) {
    std::ostringstream os;
    // Colour is requested here, yet nothing may be written, because a string stream is not a
    // standard stream.
    vexil::utils::setcolor(os, true, vexil::utils::term_attr::BRIGHT, vexil::utils::term_color::RED);
    { vexil::utils::scope_setcolor c(true, os, vexil::utils::term_attr::BRIGHT); }
    EXPECT_EQ(os.str(), "");
    testing::internal::CaptureStdout();
    vexil::utils::setcolor(std::cout, true, vexil::utils::term_attr::BRIGHT, vexil::utils::term_color::RED);
    { vexil::utils::scope_setcolor c(true, std::cout, vexil::utils::term_attr::UNDERLINE, vexil::utils::term_color::GREEN); }
    vexil::utils::setcolor(std::cout, false, vexil::utils::term_attr::BRIGHT, vexil::utils::term_color::RED);
    // Three sequences from three calls: the first setcolor, the scope's start, and the reset
    // written when the scope ends. The last setcolor passes false and adds nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\x1b[1;31;49m\x1b[4;32;49m\x1b[0;39;49m");
}

TEST(XmlEscape, EntitiesAndCdata) {
    std::ostringstream os;
    vexil::utils::print_escaped(os, "a<b>&'\"c");
    EXPECT_EQ(os.str(), "a&lt;b&gt;&amp;&apos;&quot;c");
    std::ostringstream cd;
    vexil::utils::print_escaped_cdata(cd, "x]]>y]]>");
    // Two terminators give two cuts, the second at the very end, where the new section holds just
    // ">".
    EXPECT_EQ(cd.str(), "x]]]]><![CDATA[>y]]]]><![CDATA[>");
    EXPECT_EQ(vexil::unit_test::output::file_basename("a/b\\c.cpp"), "c.cpp");
    EXPECT_EQ(vexil::unit_test::output::file_basename("plain"), "plain");
}
