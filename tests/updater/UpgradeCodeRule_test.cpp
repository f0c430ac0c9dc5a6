// Which files of a program upgrade are code, over plain http and over https:
// by name before the download, by the first bytes after it, and, for a
// program or library, whether it came whole and for this machine.

#include "updater/UpgradeCodeRule.h"

#include "tests/support/ElfStandIn.h"

#include <elf.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

enum class Verdict { Installed, DownloadFails, ListRefused };

const char* const Names[] = {"installed", "download fails", "list refused"};

std::optional<ElfMachine> runningMachine()
{
    std::string head(ElfHeadSize, '\0');
    std::ifstream("/proc/self/exe", std::ios::binary).read(head.data(), static_cast<std::streamsize>(head.size()));
    return elfMachineOf(head);
}

// The updater's steps for one file, as it takes them: the list, the fetch,
// the body.
Verdict verdictOf(const UpgradeCodeRule& rule, const std::string& name, const std::string& body, bool secure,
                  bool replacesExecutable = false, bool replacesElf = false)
{
    if (rule.refusesName(name))
        return Verdict::ListRefused;
    if (!rule.mayFetch(name, replacesExecutable, secure))
        return Verdict::DownloadFails;
    if (!rule.acceptsBody(name, std::string_view(body).substr(0, ElfHeadSize), body.size(), replacesElf, secure))
        return Verdict::DownloadFails;
    return Verdict::Installed;
}

} // namespace

TEST(UpgradeCodeRule, NamesAndBodiesOverHttpAndHttps)
{
    ASSERT_TRUE(runningMachine());
    const UpgradeCodeRule rule(runningMachine());
    const std::string program = elfStandIn("program v2");
    const std::string cut = program.substr(0, program.size() - 1);
    const std::string headerOnly = program.substr(0, ElfHeadSize);
    const std::string otherMachine = elfStandInFor("arm", EM_AARCH64);
    const std::string otherClass = elfStandInWithIdentity("32", ELFCLASS32, program[EI_DATA]);
    const std::string otherOrder =
        elfStandInWithIdentity("be", program[EI_CLASS], program[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB);
    const Verdict Ok = Verdict::Installed, Fails = Verdict::DownloadFails, Refused = Verdict::ListRefused;
    struct Case {
        std::string name;
        std::string body;
        Verdict http;
        Verdict https;
    } cases[] = {
        // The programs: ELF files, whole, of this machine.
        {"Ondalo", program, Fails, Ok},
        {"update", program, Fails, Ok},
        {"Ondalo", "#!/bin/sh\necho\n", Fails, Fails},
        {"Ondalo", "player v2", Fails, Fails},
        {"Ondalo", cut, Fails, Fails},
        {"Ondalo", headerOnly, Fails, Fails},
        {"Ondalo", otherMachine, Fails, Fails},
        {"Ondalo", otherClass, Fails, Fails},
        {"Ondalo", otherOrder, Fails, Fails},
        // Shared libraries, by name and by body.
        {"ondalo_banner_browser.so", program, Fails, Ok},
        {"libextra.so.1", program, Fails, Ok},
        {"lib/libextra.so.1.2.3", program, Fails, Ok},
        {"libextra.so", "not a library", Fails, Fails},
        {"libextra.so.1", cut, Fails, Fails},
        // An ELF file under an innocent name is code all the same.
        {"readme.txt", program, Fails, Ok},
        {"docs/picture.png", cut, Fails, Fails},
        {"readme.txt", otherMachine, Fails, Fails},
        // Scripts, Qt's configuration, desktop entries: code, not ELF.
        {"tools/run", "#!/bin/sh\nexit 0\n", Fails, Ok},
        {"readme.txt", "#!/usr/bin/python3\n", Fails, Ok},
        {"qt.conf", "[Paths]\nPlugins=.\n", Fails, Ok},
        {"qt6.conf", "[Paths]\nPlugins=.\n", Fails, Ok},
        {"docs/qt.conf", "[Paths]\n", Fails, Ok},
        {"ondalo.desktop", "[Desktop Entry]\nExec=sh\n", Fails, Ok},
        // Anything in a folder Qt or GStreamer loads plugins from: the list is refused.
        {"imageformats/libqgif.so", program, Refused, Refused},
        {"platforms/libqxcb.so", program, Refused, Refused},
        {"platforms/readme.txt", "text", Refused, Refused},
        {"styles/libstyle.so", program, Refused, Refused},
        {"iconengines/a", "a", Refused, Refused},
        {"platforminputcontexts/a", "a", Refused, Refused},
        {"platformthemes/a", "a", Refused, Refused},
        {"xcbglintegrations/a", "a", Refused, Refused},
        {"egldeviceintegrations/a", "a", Refused, Refused},
        {"wayland-shell-integration/a", "a", Refused, Refused},
        {"wayland-decoration-client/a", "a", Refused, Refused},
        {"generic/a", "a", Refused, Refused},
        {"sqldrivers/a", "a", Refused, Refused},
        {"tls/a", "a", Refused, Refused},
        {"networkinformation/a", "a", Refused, Refused},
        {"multimedia/a", "a", Refused, Refused},
        {"printsupport/a", "a", Refused, Refused},
        {"qmltooling/a", "a", Refused, Refused},
        {"position/a", "a", Refused, Refused},
        {"gstreamer-1.0/libgstextra.so", program, Refused, Refused},
        {"docs/platforms/readme.txt", "text", Refused, Refused},
        // Plain data files.
        {"dtlb.dat", std::string("\x04Mine", 5), Ok, Ok},
        {"dttree.dat", "2/stations\r\n", Ok, Ok},
        {"readme.txt", "read me", Ok, Ok},
        {"docs/help.txt", "", Ok, Ok},
        {"platforms", "a file named as a plugin folder is in none", Ok, Ok},
        {"images/imageformats.png", "\x89PNG", Ok, Ok},
        {"notes.sorted", "so what", Ok, Ok},
        {"E", "E", Ok, Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " with " + std::string(c.body.substr(0, 16)));
        EXPECT_STREQ(Names[int(c.http)], Names[int(verdictOf(rule, c.name, c.body, false))]) << "over http";
        EXPECT_STREQ(Names[int(c.https)], Names[int(verdictOf(rule, c.name, c.body, true))]) << "over https";
    }
}

TEST(UpgradeCodeRule, WhatAFileReplacesAndWhatTheProgramShips)
{
    const std::string program = elfStandIn("v2");
    const UpgradeCodeRule rule(runningMachine(), {"styles"});
    // A file in place of an executable is code; in place of an ELF file it must be one.
    EXPECT_EQ(Verdict::DownloadFails, verdictOf(rule, "tool", "v2", false, true, false));
    EXPECT_EQ(Verdict::Installed, verdictOf(rule, "tool", "v2", true, true, false));
    EXPECT_EQ(Verdict::DownloadFails, verdictOf(rule, "tool", "v2", true, true, true));
    EXPECT_EQ(Verdict::Installed, verdictOf(rule, "tool", program, true, true, true));
    // A plugin folder the program ships takes code, over https only.
    EXPECT_EQ(Verdict::DownloadFails, verdictOf(rule, "styles/libstyle.so", program, false));
    EXPECT_EQ(Verdict::Installed, verdictOf(rule, "styles/libstyle.so", program, true));
    EXPECT_EQ(Verdict::ListRefused, verdictOf(rule, "platforms/libqxcb.so", program, true));
    // Without a machine to compare with, no program is taken.
    EXPECT_EQ(Verdict::DownloadFails, verdictOf(UpgradeCodeRule(std::nullopt), "Ondalo", program, true));
}

TEST(ElfFile, HeaderTablesMustLieInsideTheFile)
{
    const std::optional<ElfMachine> machine = runningMachine();
    ASSERT_TRUE(machine);
    const std::string program = elfStandIn("payload");
    const auto withHeader = [&program](auto change) {
        std::string bytes = program;
        Elf64_Ehdr header;
        std::memcpy(&header, bytes.data(), sizeof header);
        change(header);
        std::memcpy(bytes.data(), &header, sizeof header);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool complete;
    } cases[] = {
        {"whole", program, true},
        {"no sections", withHeader([](Elf64_Ehdr& h) { h.e_shoff = 0; h.e_shnum = 0; }), true},
        {"sections past the end", withHeader([](Elf64_Ehdr& h) { h.e_shnum = 2; }), false},
        {"section table offset past the end", withHeader([](Elf64_Ehdr& h) { h.e_shoff = ~0ull - 10; }), false},
        {"program table offset past the end", withHeader([](Elf64_Ehdr& h) { h.e_phoff = 1u << 30; }), false},
        {"entry count that overflows", withHeader([](Elf64_Ehdr& h) { h.e_phnum = 0xffff; }), false},
        {"no program headers", withHeader([](Elf64_Ehdr& h) { h.e_phnum = 0; }), false},
        {"wrong entry size", withHeader([](Elf64_Ehdr& h) { h.e_phentsize = 8; }), false},
        {"an object file", withHeader([](Elf64_Ehdr& h) { h.e_type = ET_REL; }), false},
        {"an executable", withHeader([](Elf64_Ehdr& h) { h.e_type = ET_EXEC; }), true},
        {"the magic only", "\x7f" "ELF", false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.complete, isCompleteElfFile(c.bytes, c.bytes.size(), *machine));
    }
    // A real program: its section table is at its end, so a cut copy loses it.
    std::string head(ElfHeadSize, '\0');
    std::ifstream("/proc/self/exe", std::ios::binary).read(head.data(), static_cast<std::streamsize>(head.size()));
    const std::uintmax_t size = std::filesystem::file_size("/proc/self/exe");
    EXPECT_TRUE(isCompleteElfFile(head, size, *machine));
    EXPECT_FALSE(isCompleteElfFile(head, size - 1, *machine));
}
