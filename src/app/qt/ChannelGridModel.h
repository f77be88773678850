// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/ChannelDocument.h"
#include "settings/LanguageTexts.h"

#include <QAbstractTableModel>

namespace lowband {

// The channel table's texts as the grid shows them: 17 rows by 7 columns over
// the document's ChannelTable, row 0 (headers) and column 0 (channel
// numbers) fixed. Every channel cell is editable; a text written into one is
// the document's typing. A screen reader hears a cell as its channel, column
// and value, in the language in force.
class ChannelGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ChannelGridModel(ChannelDocument& document, const LanguageTexts& texts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static bool isFixed(int column, int row) { return column == 0 || row == 0; }

    // The table changed behind the model's back (the editing rules, an image shown).
    void refresh();

private:
    QString spokenCell(int column, int row) const;

    ChannelDocument& document_;
    const LanguageTexts& texts_;
};

} // namespace lowband
