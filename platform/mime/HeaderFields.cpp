/*
 * Turns raw header fields into a mail's sender, reply address, subject, date, recipients and
 * priority. Each reader asks a function for the raw values of a field name; the overloads for a
 * GMime object only wrap allRaw in such a function, so both sources run through the same code.
 * Address fields go through mailboxes, which prepares a value, marks its empty addresses, lets
 * GMime parse it and flattens the result. The marking and flatten depend on each other: what one
 * puts in, the other must take out again.
 */
#include "platform/mime/HeaderFields.h"

#include "platform/TextCodec.h"
#include "platform/mime/GMimeSupport.h"
#include "platform/mime/HeaderValue.h"

#include <cstring>

namespace platform::mime {

namespace {

// Both texts are already cleaned of control characters. An empty address stands for a mailbox that
// has a name only.
struct Mailbox {
    QString address;
    QString name;
};

// The raw values of every field `name` of `object`, in order.
QList<QByteArray> allRaw(GMimeObject* object, const char* name) {
    QList<QByteArray> found;
    GMimeHeaderList* list = object ? g_mime_object_get_header_list(object) : nullptr;
    const int count = list ? g_mime_header_list_get_count(list) : 0;
    for (int i = 0; i < count; ++i) {
        GMimeHeader* field = g_mime_header_list_get_header_at(list, i);
        const char* fieldName = g_mime_header_get_name(field);
        // Names match without regard to ASCII case, so "CC" is found as "Cc".
        if (fieldName && g_ascii_strcasecmp(fieldName, name) == 0)
            found.append(QByteArray(g_mime_header_get_raw_value(field)));
    }
    return found;
}

// GMime drops a mailbox whose address is empty ("Mail Delivery System <>", as bounces are sent),
// name and all. Such an address is given to it as this one, which no real mail uses (the
// ".invalid" domain is never assigned), and read back as empty.
constexpr char kEmptyAddress[] = "empty-address@address.invalid";

// `value` with each empty "<>" (blanks allowed inside) outside quoted strings and comments
// holding kEmptyAddress.
QByteArray withEmptyAddressesMarked(const QByteArray& value) {
    if (!value.contains('<')) return value;
    QByteArray out;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        out += c;
        // Inside quotes or a comment a backslash and the byte after it are copied together, so an
        // escaped quote or parenthesis changes neither `quoted` nor `depth`.
        if ((quoted || depth > 0) && c == '\\' && i + 1 < value.size()) {
            out += value[++i];
        } else if (c == '"' && depth == 0) {
            quoted = !quoted;
        } else if (!quoted && c == '(') {
            // Comments nest, hence a depth rather than a flag.
            ++depth;
        } else if (!quoted && c == ')' && depth > 0) {
            --depth;
        } else if (!quoted && depth == 0 && c == '<') {
            qsizetype close = i + 1;
            while (close < value.size() && (value[close] == ' ' || value[close] == '\t'))
                ++close;
            // `i` stays at the "<", so the blanks and the ">" are copied by the next rounds: "Bob
            // < >" becomes "Bob <", kEmptyAddress, " >".
            if (close < value.size() && value[close] == '>') out += kEmptyAddress;
        }
    }
    return out;
}

// Members of a group are appended where the group stands, at whatever depth, so the order of the
// field is kept. A null list adds nothing.
void flatten(InternetAddressList* list, QList<Mailbox>& out) {
    const int count = list ? internet_address_list_length(list) : 0;
    for (int i = 0; i < count; ++i) {
        InternetAddress* address = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_GROUP(address)) {
            flatten(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), out);
        } else if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
            const char* addr = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address));
            // Undoes withEmptyAddressesMarked; without this the marker would show up as a real
            // address.
            if (addr && std::strcmp(addr, kEmptyAddress) == 0) addr = "";
            const char* name = internet_address_get_name(address);
            out.append({cleanHeaderText(QString::fromUtf8(addr)),
                        cleanHeaderText(QString::fromUtf8(name))});
        }
    }
}

QString decodedText(const QByteArray& raw) {
    const QByteArray value = prepareHeaderValue(raw);
    const GCharPtr decoded(g_mime_utils_header_decode_text(parserOptions(), value.constData()));
    // Cleaned after decoding, because an encoded word can hold line breaks and control characters
    // that can't be seen in the raw value.
    return cleanHeaderText(QString::fromUtf8(decoded.get()));
}

// Every mailbox of the fields whose raw values are `raws`, in order. A field of encoded words
// and no address at all names a sender without one: GMime would take the words, undecoded, for
// an address.
QList<Mailbox> mailboxes(const QList<QByteArray>& raws) {
    QList<Mailbox> found;
    for (const QByteArray& raw : raws) {
        // "=?utf-8?Q?Bob?=" alone gives the name "Bob" and no address; a single "@" or "<"
        // anywhere sends the field to GMime instead.
        if (raw.contains("=?") && !raw.contains('@') && !raw.contains('<')) {
            found.append({QString(), decodedText(raw)});
            continue;
        }
        // Marking comes after unfolding: it accepts only spaces and tabs between "<" and ">", so a
        // line break there would hide an empty address.
        const QByteArray value = withEmptyAddressesMarked(prepareHeaderValue(raw));
        GObjectPtr<InternetAddressList> list(
            internet_address_list_parse(parserOptions(), value.constData()));
        flatten(list.get(), found);
    }
    return found;
}

int priorityWord(const QByteArray& raw) {
    const QByteArray word = unfold(raw).trimmed().toLower();
    if (word == "high") return 1;
    if (word == "normal") return 3;
    if (word == "low") return 5;
    return 0;
}

// "1 (Highest)" gives 1; values outside 1-5 say nothing.
int priorityNumber(const QByteArray& raw) {
    const QByteArray text = unfold(raw).trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    // A run of three or more digits is refused before conversion; "10" converts but fails the
    // range check below, while "01" gives 1.
    if (digits == 0 || digits > 2) return 0;
    const int value = text.left(digits).toInt();
    return value >= 1 && value <= 5 ? value : 0;
}

} // namespace

QByteArray rawHeader(GMimeObject* object, const char* name) {
    if (!object) return {};
    GMimeHeaderList* list = g_mime_object_get_header_list(object);
    GMimeHeader* field = list ? g_mime_header_list_get_header(list, name) : nullptr;
    // The bytes are copied, so the result may outlive `object`.
    return field ? QByteArray(g_mime_header_get_raw_value(field)) : QByteArray();
}

void readHeaderTexts(const FieldValues& values, MailHeader& header) {
    // Address and name come from the same first mailbox, even if its address is empty: a bounce
    // from "Mail Delivery System <>" keeps its name and gets an empty FromAddr.
    const QList<Mailbox> from = mailboxes(values("From"));
    header.FromAddr = from.isEmpty() ? QString() : from.first().address;
    header.From = from.isEmpty() ? QString() : from.first().name;
    const QList<Mailbox> replyTo = mailboxes(values("Reply-To"));
    header.ReplyToAddr = replyTo.isEmpty() ? QString() : replyTo.first().address;
    header.ReplyTo = replyTo.isEmpty() ? QString() : replyTo.first().name;
    header.Subject = decodedText(values("Subject").value(0));
    // The date is not parsed here and its encoded words are not decoded. As for the subject,
    // value(0) gives an empty text when the field is absent.
    header.Date = cleanHeaderText(decodeText(unfold(values("Date").value(0))));
}

void readHeaderTexts(GMimeObject* message, MailHeader& header) {
    readHeaderTexts([message](const char* name) { return allRaw(message, name); }, header);
}

QList<MailRecipient> readRecipients(const FieldValues& values) {
    QList<MailRecipient> recipients;
    const std::pair<const char*, int> kinds[] = {{"To", 1}, {"Cc", 2}, {"Bcc", 3}};
    for (const auto& [field, type] : kinds) {
        // A mailbox without an address is kept for a sender but dropped here.
        for (const Mailbox& box : mailboxes(values(field)))
            if (!box.address.isEmpty()) recipients.append({type, box.address, box.name});
    }
    return recipients;
}

QList<MailRecipient> readRecipients(GMimeObject* message) {
    return readRecipients([message](const char* name) { return allRaw(message, name); });
}

int readPriority(const FieldValues& values) {
    // A value that says nothing counts as 0 and passes the question on: X-Priority "9" with
    // X-MSMail-Priority "High" gives 1.
    if (const int number = priorityNumber(values("X-Priority").value(0))) return number;
    if (const int word = priorityWord(values("X-MSMail-Priority").value(0))) return word;
    return priorityWord(values("Importance").value(0));
}

int readPriority(GMimeObject* message) {
    return readPriority([message](const char* name) { return allRaw(message, name); });
}

} // namespace platform::mime
