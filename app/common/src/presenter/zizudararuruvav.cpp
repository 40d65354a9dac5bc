/*
 * Filters and orders source rows by the words of a typed pattern. A pattern change splits the
 * pattern and sets the sort column at once, then starts the timer whose timeout re-runs the
 * filter. Changes of role names, of the removed ids or of the source model re-filter without that
 * delay. The filter and the sort both read the text through the role number cached by
 * refreshFilterTextRole, so that number has to be resolved again before rows are tested.
 */
#include "zizudararuruvav.h"

#include <QVarLengthArray>

namespace {

// Words of a text as views into it: no allocation for the usual handful of words.
using WordList = QVarLengthArray<QStringView, 16>;

// A start of -1 means that no word is open, which makes runs of spaces produce no empty words: "ab
// c" gives "ab" and "c". The views point into the given text, so it must outlive the list.
void splitWords(QStringView text, WordList &words)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u' ') {
            if (start >= 0)
                words.append(text.mid(start, i - start));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    if (start >= 0)
        words.append(text.mid(start));
}

// Splits on the plain space only, as splitWords does, so pattern and row text are cut by the same
// rule.
QList<QString> patternWords(const QString &pattern)
{
    return pattern.split(u' ', Qt::SkipEmptyParts);
}

bool isIntegerType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Ids travel through QML as plain ints and through C++ as unsigned ones: the same 32 bits.
quint32 asUnsigned32(const QVariant &value)
{
    // Only the low 32 bits count: an int of -1 and an unsigned 4294967295 both become 0xFFFFFFFF.
    if (value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong)
        return static_cast<quint32>(value.toULongLong());
    return static_cast<quint32>(value.toLongLong());
}

} // namespace

ZizuDararUruvav::ZizuDararUruvav(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    m_filterDelayMs = DefaultFilterDelayMs;
    m_timer.setSingleShot(true);
    m_timer.setInterval(m_filterDelayMs);

    connect(this, &ZizuDararUruvav::patternChanged, this, &ZizuDararUruvav::onPatternChanged);
    connect(&m_timer, &QTimer::timeout, this, [this] { invalidate(); });
    connect(this, &ZizuDararUruvav::filterTextRoleNameChanged, this, [this] {
        refreshFilterTextRole();
        invalidateFilter();
    });
    connect(this, &ZizuDararUruvav::idRoleNameChanged, this, [this] {
        resolveIdRole();
        invalidateFilter();
    });
    connect(this, &ZizuDararUruvav::ignoreEmptyRoleNameChanged, this, [this] {
        resolveIgnoreEmptyRole();
        invalidateFilter();
    });
    connect(this, &ZizuDararUruvav::removedIdsChanged, this, [this] { invalidateFilter(); });
    // Role numbers belong to a particular source model, so all three are looked up again before
    // the rows of the new one are filtered.
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, [this] {
        refreshFilterTextRole();
        resolveIdRole();
        // Also here, so that the order in which QML assigns the name and the model does not
        // decide whether empty rows are hidden.
        resolveIgnoreEmptyRole();
        invalidateFilter();
    });
    connect(this, &ZizuDararUruvav::filterDelayMsChanged, this,
            [this](int delayMs) { m_timer.setInterval(delayMs); });
}

ZizuDararUruvav::~ZizuDararUruvav() = default;

void ZizuDararUruvav::componentComplete()
{
    refreshFilterTextRole();
    resolveIdRole();
    resolveIgnoreEmptyRole();
    invalidateFilter();
}

void ZizuDararUruvav::onPatternChanged()
{
    m_patternWords = patternWords(m_pattern);
    // Starting a running timer restarts it, so the delay counts from the latest change.
    m_timer.start();
    if (m_pattern.isEmpty()) {
        // Column -1 gives back the source model's own order; column 0 below makes lessThan rank
        // the matches.
        sort(-1);
    } else {
        refreshFilterTextRole();
        sort(0, Qt::AscendingOrder);
    }
}

// An empty name, an unknown name and a missing source model all give the fallback. For the text
// role that is the display role; for the other two it is -1, which switches their test in
// filterAcceptsRow off.
int ZizuDararUruvav::resolveOr(const QString &name, int fallback) const
{
    if (name.isEmpty())
        return fallback;
    const int role = roleNameToRole(name.toLatin1());
    return role < 0 ? fallback : role;
}

void ZizuDararUruvav::refreshFilterTextRole()
{
    m_filterTextRole = resolveOr(m_filterTextRoleName, Qt::DisplayRole);
}

void ZizuDararUruvav::resolveIdRole()
{
    m_idRole = resolveOr(m_idRoleName, -1);
}

void ZizuDararUruvav::resolveIgnoreEmptyRole()
{
    m_ignoreEmptyRole = resolveOr(m_ignoreEmptyRoleName, -1);
}

int ZizuDararUruvav::roleNameToRole(const QByteArray &roleName) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return -1;
    const QHash<int, QByteArray> names = source->roleNames();
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        if (it.value() == roleName)
            return it.key();
    }
    return -1;
}

int ZizuDararUruvav::filteredRowToSourceRow(int rowIndex) const
{
    if (!sourceModel())
        return -1;
    // A row outside the filtered range makes an invalid index, which maps to row -1.
    return mapToSource(index(rowIndex, 0)).row();
}

int ZizuDararUruvav::sourceRowToFilteredRow(int rowIndex) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return rowIndex;
    // Gives -1 for a source row that the filter hides at present.
    return mapFromSource(source->index(rowIndex, 0)).row();
}

int ZizuDararUruvav::indexOfValue(const QVariant &value, int role) const
{
    const QAbstractItemModel *source = sourceModel();
    // A null value finds nothing, rather than matching a row whose data is empty too.
    if (!source || !value.isValid() || value.isNull())
        return -1;
    const bool valueIsInteger = isIntegerType(value);
    const quint32 valueBits = valueIsInteger ? asUnsigned32(value) : 0;
    for (int row = 0; row < source->rowCount(); ++row) {
        const QVariant rowValue = source->index(row, 0).data(role);
        if (rowValue == value)
            return row;
        // Lets an id that came through QML as a negative int find its unsigned twin. The row
        // returned is a source row; sourceRowToFilteredRow translates it.
        if (valueIsInteger && isIntegerType(rowValue) && asUnsigned32(rowValue) == valueBits)
            return row;
    }
    return -1;
}

bool ZizuDararUruvav::matchesWords(QStringView text, const QList<QString> &words)
{
    WordList textWords;
    splitWords(text, textWords);
    if (textWords.isEmpty())
        return false;
    const qsizetype k = words.size();
    // Tries the pattern at each word that still has enough words after it. For "Oil Pressure
    // Front" and the words "pre", "fr", start 0 fails on "Oil" and start 1 matches both. More
    // pattern words than text words never enter the loop; an empty word list matches at start 0.
    for (qsizetype start = 0; textWords.size() - start >= k; ++start) {
        qsizetype j = 0;
        while (j < k && textWords[start + j].startsWith(words[j], Qt::CaseInsensitive))
            ++j;
        if (j == k)
            return true;
    }
    return false;
}

bool ZizuDararUruvav::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // With no pattern the tests below are skipped as well, so removed ids and the empty-row role
    // only take effect during a search.
    if (m_pattern.isEmpty())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (m_idRole != -1 && !m_removedIds.isEmpty()
        && m_removedIds.contains(index.data(m_idRole).toInt()))
        return false;
    if (m_ignoreEmptyRole != -1 && index.data(m_ignoreEmptyRole).toString().isEmpty())
        return false;
    const QString text = index.data(m_filterTextRole).toString();
    if (text.isEmpty())
        return false;
    return matchesWords(text, m_patternWords);
}

bool ZizuDararUruvav::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (m_pattern.isEmpty())
        return left.row() < right.row();
    const QString leftText = left.data(m_filterTextRole).toString();
    const QString rightText = right.data(m_filterTextRole).toString();
    // Compares with the pattern as typed, spaces included, not with its separate words.
    const bool a = leftText.startsWith(m_pattern, Qt::CaseInsensitive);
    const bool b = rightText.startsWith(m_pattern, Qt::CaseInsensitive);
    if (a && b)
        return leftText.size() < rightText.size();
    // Exactly one side starts with the pattern here. For "oil", "Oil Temp" comes before "Oil
    // Pressure" by length, and both come before "Engine Oil".
    if (a != b)
        return a;
    return left.row() < right.row();
}
