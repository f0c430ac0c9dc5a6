#include "updater/PlainData.h"

#include <gtest/gtest.h>

#include <string>

TEST(PlainData, PageMarkupMakesAPageWordsDoNot)
{
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"2002-05-01\r\n2002-06-01\r\n", true},
        // 全球电台 / 音乐台 in GB18030, with a station line.
        {"\xc8\xab\xc7\xf2\xb5\xe7\xcc\xa8\r\n\t\xd2\xf4\xc0\xd6\xcc\xa8,http://g/,http://s/,2\r\n", true},
        {"<title>Not Found</title>", true},
        {"ht ml he ad bo dy", true},
        // Station names and file names that hold the words.
        {"\tHeadline FM,http://g/,http://s/,1", true},
        {"\t\tRadiohead FM,http://g/,http://s/,1\r\n\t\tSomebody,,\r\n\t\tHTML Radio,,", true},
        {"Ondalo.exe=1.030000\r\nsomebody.dat=1.1", true},
        {"\t\t<Header> FM,,\r\n\t\t<bodyguard>,,\r\n\t\t<html5,,", true},
        {"a < b, head > body", true},
        // Markup, in any letter case, anywhere in the text.
        {"<!DOCTYPE HTML PUBLIC>", false},
        {"<!doctype html>", false},
        {"<Head>", false},
        {"</BODY>", false},
        {"<html lang=\"zh\">", false},
        {"<body\r\nbgcolor=white>", false},
        {"2002-06-01\r\n2002-07-01\r\n<HtMl>", false},
        {"<head/>", false},
        {"text cut off at <html", false},
    };
    for (const auto& [text, plain] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(plain, isPlainData(text));
    }
}
