/*
 * Checks how a help topic turns into a page and how that page is opened. HelpPage maps the topic
 * text to a file name, and ShowHelp looks for that file in the "help" folder below the program
 * folder and passes its path to the installed opener, here a fake that records it. The last test
 * covers the program folder setting on which those paths rest.
 */
#include "core/ProgramFolder.h"
#include "core/ShowHelp.h"
#include "platform/Service.h"
#include "tests/support/FakeHelpOpener.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace core;
using testing_support::FakeHelpOpener;
using testing_support::TempFolder;

// Case and blanks count. "Misc" and "Misc " with one trailing blank are two topics with different
// pages, so trimming the text would lose one of them. With two blanks, as with any unknown text,
// the welcome page comes back.
TEST(HelpTopic, TopicsMatchExactly) {
    const struct {
        QString topic;
        QString page;
    } cases[] = {
        {"Mailboxes", "tab_mailboxes.htm"},
        {"Format", "tab_format.htm"},
        {"Logging", "tab_logging.htm"},
        {"Filters", "tab_filters.htm"},
        {"Misc", "tab_misc.htm"},
        {"Mail In", "tab_mail_in.htm"},
        {"Mail Out", "tab_mail_out.htm"},
        {"Scheduler", "mailboxes_advanced_one.htm"},
        {"Misc ", "mailboxes_advanced_two.htm"},
        {"Server", "server_setup.htm"},
        {"Format Advanced", "format_advanced.htm"},
        {"Text Squasher", "text_squasher_configure.htm"},
        {"Edit Filters", "filters_edit.htm"},
        {"Change Profile", "change_profile.htm"},
        {"Attachment Options", "format_attachments_options.htm"},
        {"Attachment Sizes", "format_attachments_sizes.htm"},
        {"Attachment Advanced", "format_attachments_options_advanced.htm"},
        {"misc", "help_welcome.htm"},
        {" Misc", "help_welcome.htm"},
        {"Misc  ", "help_welcome.htm"},
        {"Mail in", "help_welcome.htm"},
        {"", "help_welcome.htm"},
        {"Profiles", "help_welcome.htm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpPage(c.topic), c.page) << '"' << c.topic.toStdString() << '"';
}

class HelpTopicShow : public testing::Test {
protected:
    void SetUp() override { setProgramFolder(program.path()); }
    void TearDown() override { setProgramFolder({}); }

    TempFolder program;
    FakeHelpOpener opener;
    // Declared after the opener, so it is uninstalled before the opener is destroyed.
    platform::ScopedService<platform::HelpOpener> installed{opener};
};

TEST_F(HelpTopicShow, OpensThePageOfTheHelpFolder) {
    program.write("help/tab_misc.htm", "<p>Misc</p>");
    program.write("help/mailboxes_advanced_two.htm", "<p>Misc </p>");
    ShowHelp("Misc");
    ShowHelp("Misc ");
    EXPECT_EQ(opener.opened, QStringList({program.file("help/tab_misc.htm"),
                                          program.file("help/mailboxes_advanced_two.htm")}));
}

// Two ways to the same page: "Server" is a known topic whose file is absent here, while "misc" is
// unknown and maps to the welcome page directly.
TEST_F(HelpTopicShow, APageNotYetWrittenOpensTheWelcomePage) {
    program.write("help/help_welcome.htm", "<p>Welcome</p>");
    ShowHelp("Server");
    ShowHelp("misc");
    EXPECT_EQ(opener.opened, QStringList({program.file("help/help_welcome.htm"),
                                          program.file("help/help_welcome.htm")}));
}

// A trailing slash is cut from the folder handed in, and an empty string brings back the
// executable's folder.
TEST(ProgramFolder, IsTheExecutablesFolderUnlessHandedIn) {
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
    setProgramFolder("/opt/vantro/");
    EXPECT_EQ(programFolder(), "/opt/vantro");
    setProgramFolder({});
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
}
