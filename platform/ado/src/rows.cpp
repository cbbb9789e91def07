#include "internal.h"

#include <algorithm>

namespace ado::detail {

void Rows::setAll(provider::RowStore&& rows)
{
    all_ = std::move(rows);
    keyset_.reset();
    pages_.clear();
}

void Rows::setKeyset(provider::Keyset&& keyset, ConnectionData* connection)
{
    all_ = provider::RowStore();
    all_.setColumnCount(static_cast<int>(keyset.columns.size()));
    pages_.clear();
    pages_.resize(static_cast<size_t>((keyset.rowCount() + provider::Keyset::kPage - 1) / provider::Keyset::kPage));
    keyset_ = std::move(keyset);
    connection_ = connection;
}

std::pair<provider::RowStore*, int> Rows::locate(int row) const
{
    const int keyed = keyedRows();
    if (row >= keyed)
        return {&all_, row - keyed};
    const auto page = static_cast<size_t>(row / provider::Keyset::kPage);
    if (!pages_[page]) {
        const int first = static_cast<int>(page) * provider::Keyset::kPage;
        auto fetched = std::make_unique<provider::RowStore>();
        fetched->setColumnCount(static_cast<int>(keyset_->columns.size()));
        auto& session = connection_->live();
        connection_->guarded([&] {
            session.fetch(*keyset_, first, std::min(provider::Keyset::kPage, keyed - first), *fetched);
        });
        pages_[page] = std::move(fetched);
    }
    return {pages_[page].get(), row % provider::Keyset::kPage};
}

std::vector<vb::Variant> Rows::row(int row) const
{
    const auto [store, r] = locate(row);
    return store->row(r);
}

void Rows::setRow(int row, const std::vector<vb::Variant>& values)
{
    const auto [store, r] = locate(row);
    store->setRow(r, values);
}

void Rows::appendRow(const std::vector<vb::Variant>& values)
{
    all_.appendRow(values);
}

provider::RowStore Rows::takeAll()
{
    if (!keyset_)
        return std::move(all_);
    provider::RowStore out;
    out.setColumnCount(all_.columnCount());
    for (int r = 0, n = rowCount(); r < n; ++r) {
        const auto [store, i] = locate(r);
        out.appendRowFrom(*store, i);
    }
    return out;
}

} // namespace ado::detail
