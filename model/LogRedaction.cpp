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
    const auto pattern = [](const QString& text) {
        return QRegularExpression{text, QRegularExpression::CaseInsensitiveOption};
    };
    // How the names of secret fields end, so that no rule has to look back from a long word.
    static const QString secretName =
        QStringLiteral("(?:token|secret|password|verifier|challenge|authorization|cookie|\\bcode|\\bstate)");
    // Where a text could end early or go on, the rules take more rather than less.
    static const QList<Rule> all{
        // Authorization: Bearer abc
        {pattern(QStringLiteral("\\b(Bearer|Basic)\\s+\\\\*[\"']?[^\\s\"]+")), QStringLiteral("\\1 …")},
        // Cookie: a=b; c=d
        {pattern(QStringLiteral("\\b((?:authorization|cookie)\\s*:\\s*)\\S.*")), QStringLiteral("\\1…")},
        // scheme://user:password@host
        {pattern(QStringLiteral("\\b([a-z][a-z0-9+.-]*://)[^\\s/?#\"]*@")), QStringLiteral("\\1…@")},
        // scheme://host/path?query#fragment
        {pattern(QStringLiteral("\\b([a-z][a-z0-9+.-]*:[^\\s?#\"]*)[?#][^\\s\"]*")), QStringLiteral("\\1?…")},
        // "refresh_token": "abc", also as a text inside another
        {pattern(QStringLiteral("(") + secretName +
                 QStringLiteral("\\\\*[\"']\\s*[:=]\\s*)(?:\\\\*\"(?:[^\"\\\\]|\\\\.)*\"?|'[^']*'?|"
                                "\\[[^\\]]*\\]?|[^\\s,}]+)")),
         QStringLiteral("\\1…")},
        // refresh_token=abc
        {pattern(QStringLiteral("(") + secretName + QStringLiteral("=)[^\\s&\"]+")), QStringLiteral("\\1…")},
    };
    return all;
}

} // namespace

QString redacted(const QString& line)
{
    // Cut first, with room for what the rules take away: a huge line must not cost more than a long one.
    const qsizetype most = 4 * longest;
    const bool isCut = line.size() > most;
    QString text = line.left(most);
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
        }
    }
    if (isCut) {
        // Half a word does not show any more what it is: a password without the "@" behind it, say.
        text.truncate(text.lastIndexOf(QLatin1Char(' ')) + 1);
    }
    for (const Rule& rule : rules()) {
        text.replace(rule.pattern, rule.replacement);
    }
    if (isCut || text.size() > longest) {
        text.truncate(longest - 1);
        text.append(QChar{0x2026});
    }
    return text;
}

} // namespace roost::RoostLog
