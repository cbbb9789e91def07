// The XML driver's description of one column of a cached rowset.
#pragma once

#include <cstdint>
#include <string>

class CColumn {
public:
    CColumn() = default;
    CColumn(const CColumn&) = default;
    CColumn& operator=(const CColumn&) = default;
    virtual ~CColumn() = default;

    std::u16string m_name;
    uint16_t m_reserved1 = 0;
    uint16_t m_type = 0;               // the remote value type
    std::u16string m_text2;
    uint32_t m_size = 0;
    uint32_t m_precision = 0;
    uint16_t m_attributes = 0;
    uint16_t m_reserved2 = 0;
    std::u16string m_description;
    uint16_t m_bindType = 0;
    uint32_t m_bindSize = 0;
    uint32_t m_reserved3 = 0;
    uint16_t m_reserved4 = 0;
    uint16_t m_reserved5 = 0;
    uint32_t m_reserved6 = 0;
    uint16_t m_reserved7 = 0;
    uint16_t m_usingClientBuffer = 0;
    void* m_clientBuffer = nullptr;    // the engine's buffer
    uint32_t m_clientBufferSize = 0;
    uint32_t m_last = 3;
};

// Whether a remote column type holds a large object (transient memo, persistent memo, blob,
// picture): those are never read into the engine's own buffer.
inline bool isLargeObjectType(uint32_t remoteColumnType) {
    return remoteColumnType == 12 || remoteColumnType == 13 || remoteColumnType == 14 ||
           remoteColumnType == 18;
}
