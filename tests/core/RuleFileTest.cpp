/*
 * Covers the two comma-separated records of a filter: its rules, read line by line from a file,
 * and its options, read by position from a single line. Parsing a rule line checks its shape
 * alone; reading for a pickup also drops rules that are unticked or have no kind or value. Fields
 * keep their "%2C" escapes throughout.
 */
#include "core/RuleFile.h"
#include "core/FilterOptions.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace core;
using testing_support::TempFolder;

TEST(RuleFile, KindTextsInTheirFixedOrder) {
    const QStringList texts{"For all messages",
                            "From/Reply-to address contains",
                            "Email Subject contains",
                            "Email Body contains",
                            "Email Header Block contains",
                            "Cc address contains",
                            "To address contains",
                            "Email format is",
                            "Email priority is",
                            "Attached file name contains"};
    // Goes both ways for each kind: number to text and text to number. The order in `texts` is
    // therefore the order of the RuleKind values, and a new kind needs an entry at the same place.
    for (int i = 0; i < kRuleKindCount; ++i) {
        EXPECT_EQ(ruleKindText(RuleKind(i)), texts[i]);
        EXPECT_EQ(ruleKindOf(texts[i]), RuleKind(i));
    }
    // The text must match exactly: another letter case or a trailing space gives no kind.
    EXPECT_EQ(ruleKindOf("email subject contains"), std::nullopt);
    EXPECT_EQ(ruleKindOf("Email Subject contains "), std::nullopt);
}

TEST(RuleFile, PickupKeepsTickedRulesWithAValue) {
    TempFolder dir;
    // Four of these lines survive. Dropped are an empty tick, "yes" as a tick, a missing value
    // field, values that are all empty, an empty kind and the blank line. The last line has no
    // line ending and is still read.
    const QString path = dir.write("AFilter.csv", "True,For all messages,on\r\n"
                                                  ",Email Body contains,x\r\n"
                                                  "yes,Email Body contains,x\r\n"
                                                  "True,Email Subject contains\r\n"
                                                  "True,Email Subject contains,\r\n"
                                                  "True,Email Subject contains,,,\r\n"
                                                  "True,,x\r\n"
                                                  "True,Cc address contains,a%2Cb,,c,\r\n"
                                                  "True,Attached file name contains,,pdf\r\n"
                                                  "\r\n"
                                                  "True,Email priority is,Low");
    const QList<RuleRecord> rules = ReadPickupRules(path);
    ASSERT_EQ(rules.size(), 4);
    EXPECT_EQ(rules[0], (RuleRecord{"True", "For all messages", {"on"}}));
    // "a%2Cb,,c," splits into four values. One that is not empty is enough to keep the rule, and
    // the empty ones stay so that the others keep their positions.
    EXPECT_EQ(rules[1], (RuleRecord{"True", "Cc address contains", {"a%2Cb", "", "c", ""}}));
    EXPECT_EQ(rules[2], (RuleRecord{"True", "Attached file name contains", {"", "pdf"}}));
    EXPECT_EQ(rules[3], (RuleRecord{"True", "Email priority is", {"Low"}}));
}

TEST(RuleFile, MissingFileHasNoRules) {
    TempFolder dir;
    EXPECT_TRUE(ReadPickupRules(dir.file("NoneFilter.csv")).isEmpty());
    // An empty path is treated like a file that does not exist.
    EXPECT_TRUE(ReadPickupRules({}).isEmpty());
}

TEST(RuleFile, LineWithTooFewFieldsIsNoRule) {
    EXPECT_EQ(parseRuleLine("True,Email Subject contains"), std::nullopt);
    EXPECT_EQ(parseRuleLine(""), std::nullopt);
    // Three fields make a rule here, even with an empty tick and an empty value. ReadPickupRules
    // is the stricter one and would drop this line.
    EXPECT_EQ(parseRuleLine(",Email Subject contains,"),
              (RuleRecord{"", "Email Subject contains", {""}}));
}

TEST(RuleFile, FilterOptionsRecordReadByPosition) {
    // A record has eleven fields; the address is the third and "True" the last.
    const FilterOptions wizard = FilterOptions::parse(",,to@x.org,,,,,,,,True");
    EXPECT_EQ(wizard.To, "to@x.org");
    EXPECT_TRUE(wizard.needsAllRules());
    EXPECT_FALSE(wizard.actsWhenNotMatched());
    // Forwarding is the default: an empty field leaves it on, and the exact word "True" turns it
    // off, as the next record shows.
    EXPECT_TRUE(wizard.forwards());
    EXPECT_FALSE(wizard.stopsFurtherFilters());
    EXPECT_FALSE(wizard.autoReplies());

    // Fewer fields read as empty; later ones are ignored; flags are exact words.
    const FilterOptions short_ = FilterOptions::parse("True,True,a%2Cb");
    EXPECT_TRUE(short_.actsWhenNotMatched());
    EXPECT_FALSE(short_.forwards());
    EXPECT_EQ(short_.To, "a%2Cb");
    EXPECT_EQ(short_.AllRulesMustMatch, "");
    // text() fills up to eleven fields, so three given fields come back with eight commas after
    // them.
    EXPECT_EQ(short_.text(), "True,True,a%2Cb,,,,,,,,");

    const FilterOptions full =
        FilterOptions::parse("False,False,t,c,b,1,True,1,r%2C.htm,f,False,x,y");
    EXPECT_TRUE(full.stopsFurtherFilters());
    EXPECT_TRUE(full.removesFromServer());
    EXPECT_TRUE(full.autoReplies());
    EXPECT_EQ(full.ReplyMessageFile, "r%2C.htm");
    EXPECT_EQ(full.ReplyFrom, "f");
    // The thirteen fields given are cut to eleven: "x" and "y" are gone after the round trip.
    EXPECT_EQ(full.text(), "False,False,t,c,b,1,True,1,r%2C.htm,f,False");

    // Near misses for the flags: "true", "yes" and "2" do not count as set. "TRUE" does not turn
    // forwarding off either, so forwards() stays true.
    const FilterOptions words = FilterOptions::parse("true,TRUE,,,,yes,true,2,,,true");
    EXPECT_FALSE(words.actsWhenNotMatched());
    EXPECT_TRUE(words.forwards());
    EXPECT_FALSE(words.stopsFurtherFilters());
    EXPECT_FALSE(words.removesFromServer());
    EXPECT_FALSE(words.autoReplies());
    EXPECT_FALSE(words.needsAllRules());
}
