#include "model/LogRedaction.h"

#include <QRegularExpression>

namespace roost::RoostLog {

namespace {

constexpr qsizetype longest = 1000;

struct Rule {
    QRegularExpression pattern;
    QString replacement;
};

const QList<Rule>& rules()
{
    const auto ignoringCase = QRegularExpression::CaseInsensitiveOption;
    static const QString secretNames = QStringLiteral(
        "(?:[a-z0-9_-]*(?:token|secret|password|verifier|challenge)|authorization|code|state|cookie)");
    static const QList<Rule> all{
        // Authorization: Bearer abc
        {QRegularExpression{QStringLiteral("\\b(Bearer|Basic)\\s+[^\\s\"',;]+"), ignoringCase},
         QStringLiteral("\\1 …")},
        // scheme://user:password@host
        {QRegularExpression{QStringLiteral("\\b([a-z][a-z0-9+.-]*://)[^\\s/?#@\"']*@"), ignoringCase},
         QStringLiteral("\\1…@")},
        // scheme://host/path?query#fragment
        {QRegularExpression{QStringLiteral("\\b([a-z][a-z0-9+.-]*:[^\\s?#\"']*)[?#][^\\s\"']*"),
                            ignoringCase},
         QStringLiteral("\\1?…")},
        // "refresh_token": "abc"
        {QRegularExpression{
             QStringLiteral("([\"']") + secretNames +
                 QStringLiteral("[\"']\\s*[:=]\\s*)(?:\"(?:[^\"\\\\]|\\\\.)*\"?|'[^']*'?|[^\\s,}]+)"),
             ignoringCase},
         QStringLiteral("\\1…")},
        // refresh_token=abc
        {QRegularExpression{QStringLiteral("\\b(") + secretNames + QStringLiteral("=)[^\\s&\"',;]+"),
                            ignoringCase},
         QStringLiteral("\\1…")},
    };
    return all;
}

} // namespace

QString redacted(const QString& line)
{
    // Cut first, with room for what the rules take away: a huge line must not cost more than a long one.
    QString text = line.left(4 * longest);
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
        }
    }
    for (const Rule& rule : rules()) {
        text.replace(rule.pattern, rule.replacement);
    }
    if (text.size() > longest) {
        text.truncate(longest - 1);
        text.append(QChar{0x2026});
    }
    return text;
}

} // namespace roost::RoostLog
