/*
 * Finds a topic's page by a linear search of a fixed table and hands its full path to the help
 * opener. HelpPage only maps names and never touches the disk; ShowHelp adds the folder and the
 * test that the file exists. The welcome page thus stands in twice, for an unknown topic and for a
 * page that is missing.
 */
#include "core/ShowHelp.h"
#include "core/Module1.h"
#include "core/ProgramFolder.h"
#include "platform/HelpOpener.h"

#include <array>

namespace core {

namespace {

struct HelpTopic {
    const char16_t* topic;
    const char16_t* page;
};

// The size must grow with the rows: one row too many does not compile. "Misc" and "Misc " differ
// only in the trailing blank yet lead to different pages, so no topic may be trimmed.
const std::array<HelpTopic, 17> kTopics{{
    {u"Mailboxes", u"tab_mailboxes.htm"},
    {u"Format", u"tab_format.htm"},
    {u"Logging", u"tab_logging.htm"},
    {u"Filters", u"tab_filters.htm"},
    {u"Misc", u"tab_misc.htm"},
    {u"Mail In", u"tab_mail_in.htm"},
    {u"Mail Out", u"tab_mail_out.htm"},
    {u"Scheduler", u"mailboxes_advanced_one.htm"},
    {u"Misc ", u"mailboxes_advanced_two.htm"},
    {u"Server", u"server_setup.htm"},
    {u"Format Advanced", u"format_advanced.htm"},
    {u"Text Squasher", u"text_squasher_configure.htm"},
    {u"Edit Filters", u"filters_edit.htm"},
    {u"Change Profile", u"change_profile.htm"},
    {u"Attachment Options", u"format_attachments_options.htm"},
    {u"Attachment Sizes", u"format_attachments_sizes.htm"},
    {u"Attachment Advanced", u"format_attachments_options_advanced.htm"},
}};

const QString kWelcomePage = QStringLiteral("help_welcome.htm");

} // namespace

QString HelpPage(const QString& topic) {
    for (const HelpTopic& entry : kTopics) {
        if (topic == QStringView(entry.topic)) return QString::fromUtf16(entry.page);
    }
    return kWelcomePage;
}

void ShowHelp(const QString& topic, QObject*) {
    const QString helpFolder = programFolder() + QStringLiteral("/help/");
    QString page = helpFolder + HelpPage(topic);
    // The welcome page itself is not tested, so its path goes to the opener whether or not that
    // file exists.
    if (!FileExists(page)) page = helpFolder + kWelcomePage;
    platform::helpOpener().open(page);
}

} // namespace core
