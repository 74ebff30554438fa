#include "CellFormat.h"

#include <QDate>
#include <QList>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zorvel::import {
namespace {

constexpr double kSecondsPerDay = 86400.0;
// Excel's day 60 is 29 February 1900, a day that never was (kept from Lotus 1-2-3); days from
// 61 on count from 30 December 1899.
constexpr qint64 kLeapYearBugDay = 60;
// "General" shows at most this many significant digits, as a spreadsheet column does.
constexpr int kGeneralDigits = 10;
constexpr double kGeneralLargest = 1e11;
constexpr double kGeneralSmallest = 1e-9;
// Excel's locale id for Bulgarian, as a format code gives it: [$-402] or [$-bg-BG].
constexpr int kBulgarianLcid = 0x402;

// One part of a format code, in order.
struct Token {
    enum Kind {
        Literal,
        Year,
        Month,
        Day,
        Hour,
        Minute,
        Second,
        SecondFraction,
        AmPm,
        ElapsedHours,
        ElapsedMinutes,
        ElapsedSeconds,
        Digit, // 0, # or ?
        DecimalPoint,
        Thousands,
        Percent,
        Exponent, // E+ or E-
        Text,     // @
        General,
    } kind;
    QString text; // a literal's text; a digit's placeholder; the letters of a date part
};

struct Section {
    QList<Token> tokens;
    bool isDate = false;
    bool unsupported = false; // conditions, fractions: shown as General
    bool hasAmPm = false;
    bool bulgarian = false;
};

// Where the format code's sections end: ';' outside quotes, escapes and brackets.
QStringList splitSections(const QString &code) {
    QStringList sections;
    QString current;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'\\' && !quoted && i + 1 < code.size()) {
            current += c;
            current += code.at(++i);
            continue;
        }
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'[')
            bracket = true;
        else if (!quoted && c == u']')
            bracket = false;
        if (c == u';' && !quoted && !bracket) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// The letters a run of one date letter spans: "yyyy" from "yyyy-mm".
QString run(const QString &code, qsizetype at) {
    qsizetype end = at;
    while (end < code.size() && code.at(end).toLower() == code.at(at).toLower())
        ++end;
    return code.mid(at, end - at).toLower();
}

Section parseSection(const QString &code) {
    Section section;
    QList<Token> &tokens = section.tokens;
    const auto literal = [&tokens](const QString &text) {
        if (!tokens.isEmpty() && tokens.last().kind == Token::Literal)
            tokens.last().text += text;
        else
            tokens.append({Token::Literal, text});
    };
    for (qsizetype i = 0; i < code.size();) {
        const QChar c = code.at(i);
        const QChar lower = c.toLower();
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? code.size() : close;
            literal(code.mid(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == u'\\' || c == u'!') {
            if (i + 1 < code.size())
                literal(code.at(i + 1));
            i += 2;
        } else if (c == u'_') { // the width of the next character: a blank
            literal(QStringLiteral(" "));
            i += 2;
        } else if (c == u'*') { // fill the cell with the next character: nothing in text
            i += 2;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i);
            const QString inside = code.mid(i + 1, (close < 0 ? code.size() : close) - i - 1);
            const QString lowerInside = inside.toLower();
            i = close < 0 ? code.size() : close + 1;
            if (!lowerInside.isEmpty() && lowerInside.count(lowerInside.at(0)) == inside.size() &&
                QStringLiteral("hms").contains(lowerInside.at(0))) {
                const Token::Kind kind = lowerInside.at(0) == u'h'   ? Token::ElapsedHours
                                         : lowerInside.at(0) == u'm' ? Token::ElapsedMinutes
                                                                     : Token::ElapsedSeconds;
                tokens.append({kind, lowerInside});
                section.isDate = true;
            } else if (inside.startsWith(u'$')) {
                // [$€-402]: a currency symbol, then the locale the format is written for.
                const qsizetype dash = inside.indexOf(u'-');
                literal(inside.mid(1, (dash < 0 ? inside.size() : dash) - 1));
                const QString locale = dash < 0 ? QString() : inside.mid(dash + 1);
                bool ok = false;
                const int lcid = locale.toInt(&ok, 16);
                section.bulgarian = section.bulgarian ||
                                    (ok && (lcid & 0xFFFF) == kBulgarianLcid) ||
                                    locale.startsWith(QStringLiteral("bg"), Qt::CaseInsensitive);
            } else if (inside.startsWith(u'<') || inside.startsWith(u'>') ||
                       inside.startsWith(u'=')) {
                section.unsupported = true;
            }
            // Anything else in brackets is a colour: the album's text has none.
        } else if (code.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            tokens.append({Token::AmPm, QStringLiteral("am/pm")});
            section.hasAmPm = true;
            i += 5;
        } else if (code.mid(i, 3).compare(u"A/P", Qt::CaseInsensitive) == 0) {
            tokens.append({Token::AmPm, QStringLiteral("a/p")});
            section.hasAmPm = true;
            i += 3;
        } else if (code.mid(i, 7).compare(u"General", Qt::CaseInsensitive) == 0) {
            tokens.append({Token::General, QString()});
            i += 7;
        } else if (lower == u'y' || lower == u'm' || lower == u'd' || lower == u'h' ||
                   lower == u's' || (lower == u'e' && section.isDate)) {
            const QString letters = run(code, i);
            const Token::Kind kind = lower == u'y' || lower == u'e' ? Token::Year
                                     : lower == u'm'                ? Token::Month
                                     : lower == u'd'                ? Token::Day
                                     : lower == u'h'                ? Token::Hour
                                                                    : Token::Second;
            tokens.append({kind, letters});
            section.isDate = true;
            i += letters.size();
        } else if (c == u'0' && section.isDate && !tokens.isEmpty() &&
                   tokens.last().kind == Token::DecimalPoint) {
            // "ss.00": tenths and hundredths of a second.
            tokens.removeLast();
            qsizetype end = i;
            while (end < code.size() && code.at(end) == u'0')
                ++end;
            tokens.append({Token::SecondFraction, code.mid(i, end - i)});
            i = end;
        } else if (c == u'0' || c == u'#' || c == u'?') {
            tokens.append({Token::Digit, QString(c)});
            ++i;
        } else if (c == u'.') {
            tokens.append({Token::DecimalPoint, QString()});
            ++i;
        } else if (c == u',') {
            tokens.append({Token::Thousands, QString()});
            ++i;
        } else if (c == u'%') {
            tokens.append({Token::Percent, QString()});
            ++i;
        } else if (lower == u'e' && i + 1 < code.size() &&
                   (code.at(i + 1) == u'+' || code.at(i + 1) == u'-')) {
            tokens.append({Token::Exponent, code.mid(i + 1, 1)});
            i += 2;
        } else if (c == u'@') {
            tokens.append({Token::Text, QString()});
            ++i;
        } else if (c == u'/') {
            // A slash between digit placeholders is a fraction, which is not shown as such.
            const bool fraction = !tokens.isEmpty() && tokens.last().kind == Token::Digit;
            section.unsupported = section.unsupported || (fraction && !section.isDate);
            literal(QString(c));
            ++i;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    // "m" is a month unless it follows hours or comes before seconds.
    for (qsizetype t = 0; t < tokens.size(); ++t) {
        if (tokens.at(t).kind != Token::Month || tokens.at(t).text.size() > 2)
            continue;
        qsizetype before = t - 1;
        while (before >= 0 && tokens.at(before).kind == Token::Literal)
            --before;
        qsizetype after = t + 1;
        while (after < tokens.size() && tokens.at(after).kind == Token::Literal)
            ++after;
        const bool afterHours = before >= 0 && (tokens.at(before).kind == Token::Hour ||
                                                tokens.at(before).kind == Token::ElapsedHours);
        const bool beforeSeconds =
            after < tokens.size() && (tokens.at(after).kind == Token::Second ||
                                      tokens.at(after).kind == Token::ElapsedSeconds);
        if (afterHours || beforeSeconds)
            tokens[t].kind = Token::Minute;
    }
    return section;
}

// "1.5E+12": a mantissa without trailing zeros, a signed exponent of two digits at least.
QString scientific(double value, int decimals) {
    QString text = QString::number(value, 'E', decimals);
    const qsizetype e = text.indexOf(u'E');
    QString mantissa = text.left(e);
    if (mantissa.contains(u'.')) {
        while (mantissa.endsWith(u'0'))
            mantissa.chop(1);
        if (mantissa.endsWith(u'.'))
            mantissa.chop(1);
    }
    return mantissa + text.mid(e);
}

QString general(double value) {
    const double magnitude = std::abs(value);
    if (value == std::floor(value) && magnitude < kGeneralLargest)
        return QString::number(qint64(value));
    if (magnitude >= kGeneralLargest || magnitude < kGeneralSmallest)
        return scientific(value, kGeneralDigits / 2);
    // At most kGeneralDigits significant digits, no trailing zeros.
    const int integerDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    QString text = QString::number(value, 'f', std::max(0, kGeneralDigits - integerDigits));
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// The calendar day of a serial day number.
struct Day {
    int year = 1900;
    int month = 1;
    int day = 0;
    int weekday = 1; // Monday 1 .. Sunday 7
};

std::optional<Day> dayOf(qint64 serial, bool date1904) {
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(serial);
    } else if (serial == kLeapYearBugDay) {
        return Day{1900, 2, 29, 3}; // a Wednesday, had it been
    } else if (serial == 0) {
        return Day{1900, 1, 0, 6}; // Excel's "0 January 1900", a Saturday
    } else {
        date = QDate(1899, 12, serial < kLeapYearBugDay ? 31 : 30).addDays(serial);
    }
    if (!date.isValid() || serial < 0)
        return std::nullopt;
    return Day{date.year(), date.month(), date.day(), date.dayOfWeek()};
}

QString twoDigits(qint64 n) {
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

QString dateTime(double value, const Section &section, bool date1904) {
    if (value < 0)
        return general(value); // Excel shows "#####" for a negative date
    // The finest part shown decides the rounding: hundredths of a second, or whole seconds.
    int fraction = 0;
    for (const Token &token : section.tokens)
        if (token.kind == Token::SecondFraction)
            fraction = std::max<int>(fraction, int(token.text.size()));
    const double steps = kSecondsPerDay * std::pow(10.0, fraction);
    const qint64 total = qint64(std::llround(value * steps));
    const qint64 perDay = qint64(steps);
    const qint64 serial = total / perDay;
    const qint64 withinDay = total % perDay;
    const qint64 scale = qint64(std::pow(10.0, fraction));
    const qint64 seconds = withinDay / scale;
    const qint64 parts = withinDay % scale;
    const std::optional<Day> day = dayOf(serial, date1904);
    if (!day)
        return general(value);
    const QLocale locale(section.bulgarian ? QLocale::Bulgarian : QLocale::English,
                         section.bulgarian ? QLocale::Bulgaria : QLocale::UnitedStates);
    const qint64 hours = seconds / 3600;
    const qint64 totalSeconds = serial * 86400 + seconds;
    QString text;
    for (const Token &token : section.tokens) {
        const qsizetype width = token.text.size();
        switch (token.kind) {
        case Token::Literal:
            text += token.text;
            break;
        case Token::Year:
            text += width <= 2 ? twoDigits(day->year % 100) : QString::number(day->year);
            break;
        case Token::Month:
            if (width <= 2)
                text += width == 1 ? QString::number(day->month) : twoDigits(day->month);
            else if (width == 3)
                text += locale.monthName(day->month, QLocale::ShortFormat);
            else if (width == 4)
                text += locale.monthName(day->month, QLocale::LongFormat);
            else
                text += locale.monthName(day->month, QLocale::LongFormat).left(1);
            break;
        case Token::Day:
            if (width <= 2)
                text += width == 1 ? QString::number(day->day) : twoDigits(day->day);
            else
                text += locale.dayName(day->weekday,
                                       width == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case Token::Hour: {
            qint64 shown = hours;
            if (section.hasAmPm)
                shown = hours % 12 == 0 ? 12 : hours % 12;
            text += width == 1 ? QString::number(shown) : twoDigits(shown);
            break;
        }
        case Token::Minute:
            text += width == 1 ? QString::number(seconds / 60 % 60) : twoDigits(seconds / 60 % 60);
            break;
        case Token::Second:
            text += width == 1 ? QString::number(seconds % 60) : twoDigits(seconds % 60);
            break;
        case Token::SecondFraction:
            text += u'.' + QStringLiteral("%1").arg(parts, fraction, 10, QChar(u'0')).left(width);
            break;
        case Token::AmPm: {
            const bool pm = hours >= 12;
            if (token.text == u"a/p")
                text += pm ? u'P' : u'A';
            else
                text += pm ? locale.pmText() : locale.amText();
            break;
        }
        case Token::ElapsedHours:
            text += QStringLiteral("%1").arg(totalSeconds / 3600, int(width), 10, QChar(u'0'));
            break;
        case Token::ElapsedMinutes:
            text += QStringLiteral("%1").arg(totalSeconds / 60, int(width), 10, QChar(u'0'));
            break;
        case Token::ElapsedSeconds:
            text += QStringLiteral("%1").arg(totalSeconds, int(width), 10, QChar(u'0'));
            break;
        // In a date, the signs numbers use stand for themselves: "dd.mm.yyyy".
        case Token::DecimalPoint:
            text += u'.';
            break;
        case Token::Thousands:
            text += u',';
            break;
        case Token::Percent:
            text += u'%';
            break;
        case Token::Digit:
            text += token.text;
            break;
        case Token::Exponent:
            text += u'E' + token.text;
            break;
        case Token::Text:
        case Token::General:
            break;
        }
    }
    return text;
}

// Digits into placeholders from the right, the extra ones at the leftmost placeholder; "0"
// shows a zero where there is no digit, "?" a blank, "#" nothing.
QString integerPart(const QList<Token> &tokens, QString digits, bool grouped) {
    if (grouped) {
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, u',');
    }
    qsizetype placeholders = 0;
    for (const Token &token : tokens)
        placeholders += token.kind == Token::Digit;
    QString text;
    qsizetype next = digits.size();
    qsizetype seen = 0;
    for (qsizetype t = tokens.size() - 1; t >= 0; --t) {
        const Token &token = tokens.at(t);
        if (token.kind == Token::Literal) {
            text.prepend(token.text);
            continue;
        }
        if (token.kind != Token::Digit)
            continue;
        ++seen;
        if (seen == placeholders) { // the leftmost takes every digit left
            if (next > 0)
                text.prepend(digits.left(next));
            else if (token.text == u"0")
                text.prepend(u'0');
            else if (token.text == u"?")
                text.prepend(u' ');
            next = 0;
        } else if (next > 0) {
            // A group separator takes no placeholder of its own.
            QString part = digits.mid(next - 1, 1);
            --next;
            if (part == u"," && next > 0) {
                part = digits.mid(next - 1, 1) + part;
                --next;
            }
            text.prepend(part);
        } else if (token.text == u"0") {
            text.prepend(u'0');
        } else if (token.text == u"?") {
            text.prepend(u' ');
        }
    }
    return text;
}

QString number(double value, const Section &section, bool negativeSign) {
    const QList<Token> &tokens = section.tokens;
    qsizetype percent = 0;
    qsizetype decimalPoint = -1;
    qsizetype exponent = -1;
    qsizetype lastDigit = -1;
    bool grouped = false;
    for (qsizetype t = 0; t < tokens.size(); ++t) {
        switch (tokens.at(t).kind) {
        case Token::Percent:
            ++percent;
            break;
        case Token::DecimalPoint:
            if (decimalPoint < 0 && exponent < 0)
                decimalPoint = t;
            break;
        case Token::Exponent:
            if (exponent < 0)
                exponent = t;
            break;
        case Token::Digit:
            if (exponent < 0)
                lastDigit = t;
            break;
        default:
            break;
        }
    }
    if (lastDigit < 0 && decimalPoint < 0) { // literals only, or text: "Yes", "@"
        QString text;
        for (const Token &token : tokens)
            text += token.kind == Token::Literal ? token.text
                    : token.kind == Token::Text  ? general(value)
                                                 : QString();
        return text;
    }
    // Commas: between placeholders they group thousands; right after the last one each
    // divides by a thousand.
    const qsizetype integerEnd =
        decimalPoint >= 0 ? decimalPoint : (exponent >= 0 ? exponent : tokens.size());
    QList<Token> integerTokens;
    for (qsizetype t = 0; t < integerEnd; ++t) {
        const Token &token = tokens.at(t);
        if (token.kind == Token::Thousands) {
            bool digitAfter = false;
            for (qsizetype u = t + 1; u < integerEnd; ++u)
                digitAfter = digitAfter || tokens.at(u).kind == Token::Digit;
            if (digitAfter)
                grouped = true;
            else
                value /= 1000;
            continue;
        }
        if (token.kind == Token::Percent)
            integerTokens.append({Token::Literal, QStringLiteral("%")});
        else
            integerTokens.append(token);
    }
    for (qsizetype p = 0; p < percent; ++p)
        value *= 100;
    QList<Token> fractionTokens;
    qsizetype decimals = 0;
    for (qsizetype t = decimalPoint >= 0 ? decimalPoint + 1 : tokens.size();
         t < (exponent >= 0 ? exponent : tokens.size()); ++t) {
        const Token &token = tokens.at(t);
        if (token.kind == Token::Digit)
            ++decimals;
        if (token.kind == Token::Percent)
            fractionTokens.append({Token::Literal, QStringLiteral("%")});
        else if (token.kind != Token::Thousands)
            fractionTokens.append(token);
    }
    QString exponentText;
    double magnitude = std::abs(value);
    if (exponent >= 0) {
        int power = magnitude == 0 ? 0 : int(std::floor(std::log10(magnitude)));
        double mantissa = magnitude / std::pow(10.0, power);
        if (std::round(mantissa * std::pow(10.0, double(decimals))) >=
            10 * std::pow(10.0, double(decimals))) {
            mantissa /= 10;
            ++power;
        }
        magnitude = mantissa;
        qsizetype exponentDigits = 0;
        for (qsizetype t = exponent + 1; t < tokens.size(); ++t)
            exponentDigits += tokens.at(t).kind == Token::Digit;
        const QString sign = power < 0                          ? QStringLiteral("-")
                             : tokens.at(exponent).text == u"+" ? QStringLiteral("+")
                                                                : QString();
        exponentText =
            u'E' + sign +
            QStringLiteral("%1").arg(std::abs(power), int(std::max<qsizetype>(1, exponentDigits)),
                                     10, QChar(u'0'));
        for (qsizetype t = exponent + 1; t < tokens.size(); ++t)
            if (tokens.at(t).kind == Token::Literal)
                exponentText += tokens.at(t).text;
    }
    const QString fixed = QString::number(magnitude, 'f', int(decimals));
    const qsizetype point = fixed.indexOf(u'.');
    QString integerDigits = point < 0 ? fixed : fixed.left(point);
    const QString fractionDigits = point < 0 ? QString() : fixed.mid(point + 1);
    if (integerDigits == u"0")
        integerDigits.clear();
    QString text = integerPart(integerTokens, integerDigits, grouped);
    if (decimalPoint >= 0) {
        // Trailing zeros show only where the placeholder is "0" ("?" keeps their room).
        QString fraction;
        qsizetype digit = 0;
        qsizetype keep = fractionDigits.size();
        while (keep > 0 && fractionDigits.at(keep - 1) == u'0')
            --keep;
        for (const Token &token : fractionTokens) {
            if (token.kind == Token::Literal) {
                fraction += token.text;
                continue;
            }
            if (token.kind != Token::Digit)
                continue;
            if (digit < keep || token.text == u"0")
                fraction += fractionDigits.at(digit);
            else if (token.text == u"?")
                fraction += u' ';
            ++digit;
        }
        text += u'.' + fraction;
    }
    const bool zero =
        std::all_of(fixed.begin(), fixed.end(), [](QChar c) { return c == u'0' || c == u'.'; });
    if (negativeSign && !zero)
        text.prepend(u'-');
    return text + exponentText;
}

} // namespace

QString builtInNumberFormat(int id) {
    switch (id) {
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("0.00");
    case 3:
        return QStringLiteral("#,##0");
    case 4:
        return QStringLiteral("#,##0.00");
    case 5:
    case 37:
        return QStringLiteral("#,##0 ;(#,##0)");
    case 6:
    case 38:
        return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 7:
    case 39:
        return QStringLiteral("#,##0.00;(#,##0.00)");
    case 8:
    case 40:
        return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 9:
        return QStringLiteral("0%");
    case 10:
        return QStringLiteral("0.00%");
    case 11:
        return QStringLiteral("0.00E+00");
    case 14:
        return QStringLiteral("dd.mm.yyyy");
    case 15:
        return QStringLiteral("d-mmm-yy");
    case 16:
        return QStringLiteral("d-mmm");
    case 17:
        return QStringLiteral("mmm-yy");
    case 18:
        return QStringLiteral("h:mm AM/PM");
    case 19:
        return QStringLiteral("h:mm:ss AM/PM");
    case 20:
        return QStringLiteral("h:mm");
    case 21:
        return QStringLiteral("h:mm:ss");
    case 22:
        return QStringLiteral("dd.mm.yyyy h:mm");
    case 45:
        return QStringLiteral("mm:ss");
    case 46:
        return QStringLiteral("[h]:mm:ss");
    case 47:
        return QStringLiteral("mm:ss.0");
    case 48:
        return QStringLiteral("##0.0E+0");
    case 49:
        return QStringLiteral("@");
    default:
        return QStringLiteral("General"); // 0, the fractions 12 and 13, and ids of no format
    }
}

QString formatNumber(double value, const QString &formatCode, bool date1904) {
    if (!std::isfinite(value))
        return QString::number(value);
    const QStringList codes = splitSections(formatCode);
    QList<Section> sections;
    for (const QString &code : codes)
        sections << parseSection(code);
    // One section serves every number; two: positive and zero, negative; three or four:
    // positive, negative, zero (and text).
    qsizetype chosen = 0;
    bool sign = value < 0;
    if (value < 0 && sections.size() >= 2) {
        chosen = 1;
        sign = false; // the negative section writes its own sign, if any
        value = -value;
    } else if (value == 0 && sections.size() >= 3) {
        chosen = 2;
    }
    const Section &section = sections.at(chosen);
    if (std::any_of(sections.begin(), sections.end(),
                    [](const Section &s) { return s.unsupported; }))
        return general(sign ? -std::abs(value) : value);
    if (std::any_of(section.tokens.begin(), section.tokens.end(),
                    [](const Token &token) { return token.kind == Token::General; })) {
        QString text;
        for (const Token &token : section.tokens)
            text += token.kind == Token::General   ? general(sign ? -value : value)
                    : token.kind == Token::Literal ? token.text
                                                   : QString();
        return text;
    }
    if (section.isDate)
        return dateTime(value, section, date1904);
    return number(std::abs(value), section, sign);
}

} // namespace zorvel::import
