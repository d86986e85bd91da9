/*
 * Picks the part of a MIME tree to show as the message body and sorts out the parts that belong to
 * it. choose() walks the tree in order and hands multipart/alternative and multipart/related to
 * their own functions, which call it back for their children. The result carries the body, the
 * leaves that came with it in a multipart/related, and the leaves passed over as other versions of
 * it. A step that returns false leaves the caller's choice as it was, so the next sibling can be
 * tried with the same object. The parts are plain pointers into the tree, which must outlive the
 * result.
 */
#include "platform/mime/BodyChoice.h"

#include "platform/mime/HeaderValue.h"

#include <QByteArray>

namespace platform::mime {

namespace {

enum class TextKind { None, Plain, Html };

// An attached message is no GMimePart, so it gives None and its own text is never taken for the
// body of the message around it.
TextKind textKind(GMimeObject* part) {
    if (!GMIME_IS_PART(part)) return TextKind::None;
    GMimeContentType* type = g_mime_object_get_content_type(part);
    if (!type) return TextKind::Plain; // no Content-Type: text/plain by default
    if (g_mime_content_type_is_type(type, "text", "plain")) return TextKind::Plain;
    if (g_mime_content_type_is_type(type, "text", "html")) return TextKind::Html;
    return TextKind::None;
}

bool isMarkedAttachment(GMimeObject* part) {
    GMimeContentDisposition* disposition = g_mime_object_get_content_disposition(part);
    return disposition && g_mime_content_disposition_is_attachment(disposition);
}

bool isMultipart(GMimeObject* part, const char* subtype) {
    GMimeContentType* type = g_mime_object_get_content_type(part);
    return type && g_mime_content_type_is_type(type, "multipart", subtype);
}

// An attached message counts as one leaf: only multiparts are opened. A null part adds nothing.
void appendLeaves(GMimeObject* part, QList<GMimeObject*>& leaves) {
    if (GMIME_IS_MULTIPART(part)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(part);
        const int count = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < count; ++i)
            appendLeaves(g_mime_multipart_get_part(multipart, i), leaves);
    } else if (part) {
        leaves.append(part);
    }
}

// The root of multipart/related: the part its "start" parameter names, else the first.
int relatedRoot(GMimeMultipart* related) {
    const char* start = g_mime_object_get_content_type_parameter(GMIME_OBJECT(related), "start");
    if (!start) return 0;
    // Brackets are taken off both sides, so start="<a@b>" finds a part whose id is given as a@b. A
    // start that names no part falls back to the first.
    const QByteArray wanted = withoutAngles(start);
    const int count = g_mime_multipart_get_count(related);
    for (int i = 0; i < count; ++i) {
        const char* id = g_mime_object_get_content_id(g_mime_multipart_get_part(related, i));
        if (id && withoutAngles(id) == wanted) return i;
    }
    return 0;
}

bool choose(GMimeObject* part, BodyChoice& choice, bool inAlternative);

// An invitation is sent beside the text and the page that describe it, but only the calendar
// part can be added to a calendar: it is kept as an attachment, never dropped as a version.
bool isCalendar(GMimeObject* part) {
    GMimeContentType* type = g_mime_object_get_content_type(part);
    return type && g_mime_content_type_is_type(type, "text", "calendar");
}

// The last version that gives an HTML page, else the first that gives text; the other versions
// are alternatives, not attachments (calendar parts aside).
bool chooseAlternative(GMimeMultipart* alternative, BodyChoice& choice) {
    const int count = g_mime_multipart_get_count(alternative);
    int chosen = -1;
    BodyChoice best;
    for (int i = 0; i < count; ++i) {
        // Each version is tried on a fresh object, so the related parts of a version that loses do
        // not end up in the result.
        BodyChoice trial;
        if (!choose(g_mime_multipart_get_part(alternative, i), trial, true)) continue;
        // For plain, HTML, HTML the second page wins; for HTML, plain the page stays; for two
        // plain versions the first stays.
        if (trial.html || chosen < 0) {
            chosen = i;
            best = trial;
        }
    }
    if (chosen < 0) return false;
    for (int i = 0; i < count; ++i) {
        if (i == chosen) continue;
        QList<GMimeObject*> leaves;
        // A losing version is dropped with its whole subtree, so the pictures of a passed-over
        // multipart/related count as alternatives too.
        appendLeaves(g_mime_multipart_get_part(alternative, i), leaves);
        for (GMimeObject* leaf : leaves)
            if (!isCalendar(leaf)) best.alternatives.insert(leaf);
    }
    choice = best;
    return true;
}

bool chooseRelated(GMimeMultipart* related, BodyChoice& choice, bool inAlternative) {
    const int root = relatedRoot(related);
    // When the root gives no text the whole multipart/related is given up here; its other parts
    // are not tried as a body.
    if (!choose(g_mime_multipart_get_part(related, root), choice, inAlternative)) return false;
    const int count = g_mime_multipart_get_count(related);
    for (int i = 0; i < count; ++i)
        if (i != root) appendLeaves(g_mime_multipart_get_part(related, i), choice.related);
    return true;
}

bool choose(GMimeObject* part, BodyChoice& choice, bool inAlternative) {
    if (!part) return false;
    if (GMIME_IS_MULTIPART(part)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(part);
        // Must come before the calls below: relatedRoot answers 0 even when there is no part at
        // that index.
        if (g_mime_multipart_get_count(multipart) == 0) return false;
        if (isMultipart(part, "alternative")) return chooseAlternative(multipart, choice);
        if (isMultipart(part, "related")) return chooseRelated(multipart, choice, inAlternative);
        const int count = g_mime_multipart_get_count(multipart);
        // The first child that yields a text ends the search; its later siblings are recorded
        // neither as related nor as alternatives. Passing false makes attachment marks count
        // again, even inside an alternative.
        for (int i = 0; i < count; ++i)
            if (choose(g_mime_multipart_get_part(multipart, i), choice, false)) return true;
        return false;
    }
    const TextKind kind = textKind(part);
    // A direct version in multipart/alternative is accepted even when marked as an attachment;
    // elsewhere the mark rules a text part out.
    if (kind == TextKind::None || (!inAlternative && isMarkedAttachment(part))) return false;
    choice.body = part;
    choice.html = kind == TextKind::Html;
    return true;
}

} // namespace

BodyChoice chooseBody(GMimeObject* root) {
    BodyChoice choice;
    // The search can miss a text, as when the root of a multipart/related is a picture and the
    // text lies beside it. The second pass then takes the first unmarked plain text among all
    // leaves; HTML is not considered there.
    if (choose(root, choice, false)) return choice;
    choice = {};
    for (GMimeObject* leaf : leafParts(root)) {
        if (textKind(leaf) == TextKind::Plain && !isMarkedAttachment(leaf)) {
            choice.body = leaf;
            break;
        }
    }
    return choice;
}

QList<GMimeObject*> leafParts(GMimeObject* root) {
    QList<GMimeObject*> leaves;
    appendLeaves(root, leaves);
    return leaves;
}

} // namespace platform::mime
