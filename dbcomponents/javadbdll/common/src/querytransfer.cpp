/*
 * Fills the two halves of the remote query definition from the engine's records. Each half is
 * first reset and then filled, and a null source still yields default entries.
 * `CopyQueryDefinition2ForJava` walks the parameters and hands their values to
 * `CopyParameterForJava`, which appends to the parameter list and the value list together. Enum
 * numbers outside the accepted range become 0 before they are cast.
 */
#include "querytransfer.h"

#include <memory>

namespace {

// The sizes the server expects in these records.
constexpr CORBA::ULong kDefinition1Size = 424;
constexpr CORBA::ULong kFieldInfoSize = 136;
constexpr CORBA::ULong kParameterInfoSize = 72;

// A null text travels as an empty one; building the view straight from a null pointer would be
// undefined.
CORBA::WChar* BusText(const char16_t* text) {
  return objectbus::ToBusText(text != nullptr ? std::u16string_view(text) : std::u16string_view());
}

// A field whose table part is the default table with the stored-procedure type and no name.
void DefaultField(zdb::DbFieldInfo& field) {
  // Must come first: it would overwrite the two settings below.
  SetDefaults(field);
  field.structSize = kFieldInfoSize;
  field.table.tableType = zdb::TableType_StoredProc;
}

// Grows the sequence by one and returns the new element. The reference holds only until the next
// append, which may move the elements.
template <typename Seq, typename Element>
Element& AppendTo(Seq& seq) {
  const CORBA::ULong n = seq.length();
  seq.length(n + 1);
  return seq[n];
}

}  // namespace

void CopyQueryDefinition1ForJava(zdb::DbQueryDefinition1& target, const DbQueryDefinition* source) {
  target.structSize = kDefinition1Size;
  target.tables.length(0);
  target.requiredFields.length(0);
  target.nTables = 0;
  target.nRequiredFields = 0;
  if (source != nullptr) {
    target.nTables = source->nTables;
    for (uint32_t i = 0; i < source->nTables && source->tables != nullptr; ++i) {
      const DbTableInfo* table = source->tables[i];
      zdb::DbTableInfo& t = AppendTo<zdb::SeqDbTableInfos, zdb::DbTableInfo>(target.tables);
      SetDefaults(t);
      // A null entry stays in the list as a default table, so positions and `nTables` still match
      // the source.
      if (table == nullptr) continue;
      t.tableName = BusText(table->tableName);
      t.alias = BusText(table->alias);
      // A type of 8 or more is sent as 0, since the bus cannot carry an enum value it does not
      // know.
      t.tableType = static_cast<zdb::DbTableType>(table->tableType <= 7 ? table->tableType : 0);
    }
    for (uint32_t i = 0; i < source->nRequiredFields && source->requiredFields != nullptr; ++i) {
      const DbFieldInfo* field = source->requiredFields[i];
      // Null fields are dropped, unlike null tables, which is why `nRequiredFields` is counted up
      // here instead of copied.
      if (field == nullptr) continue;
      zdb::DbFieldInfo& f = AppendTo<zdb::SeqDbFieldInfos, zdb::DbFieldInfo>(target.requiredFields);
      DefaultField(f);
      f.fieldKind = static_cast<zdb::DbFieldKind>(field->fieldKind <= 2 ? field->fieldKind : 0);
      // Field Price of table Orders is sent as "Orders.Price"; without a table name it is sent as
      // "Price".
      std::u16string name;
      if (field->name != nullptr) {
        if (field->table != nullptr && field->table->tableName != nullptr) {
          name = field->table->tableName;
          name += u'.';
        }
        name += field->name;
      }
      f.name = objectbus::ToBusText(name);
      f.expression = BusText(field->expression);
      f.description = BusText(field->description);
      f.summaryOp = zdb::NoOp;
      f.fieldType = static_cast<zdb::DbValueType>(MapToRemoteType(field->fieldType));
      f.nBytesInField = field->nBytesInField;
      f.attributes = field->attributes;
      f.precision = field->precision;
      ++target.nRequiredFields;
    }
  } else {
    // With no source the list still holds one default field, while `nRequiredFields` stays 0.
    DefaultField(AppendTo<zdb::SeqDbFieldInfos, zdb::DbFieldInfo>(target.requiredFields));
  }
  target.joinTreeRoot = objectbus::ToBusText(u"");
  SetDefaults(target.rangeInfoTree);
  SetDefaults(target.groupRangeInfoTree);
}

void CopyQueryDefinition2ForJava(zdb::DbQueryDefinition2& target, const DbQueryDefinition* source) {
  target.nSortFields = 0;
  SetDefaults(target.sortFields);
  target.nGroupFields = 0;
  SetDefaults(target.groupFields);
  target.selectDistinctRecords = false;
  target.nTopNInfos = 0;
  SetDefaults(target.topNInfos);
  target.nParameters = 0;
  target.parameters.length(0);
  target.parameterInputValues.length(0);
  if (source == nullptr) {
    // Here too the lists get one default entry each and `nParameters` stays 0.
    SetDefaults(AppendTo<zdb::SeqDbParameterInfos, zdb::DbParameterInfo>(target.parameters));
    SetDefaults(AppendTo<zdb::SeqDbValues, zdb::DbValue>(target.parameterInputValues));
    return;
  }
  for (uint32_t i = 0; i < source->nParameters && source->parameters != nullptr; ++i) {
    const DbParameterInfo* parameter = source->parameters[i];
    // A parameter without its value still travels, with the default value.
    const ::DbValue* value =
        source->parameterInputValues != nullptr ? source->parameterInputValues[i] : nullptr;
    // A list of values is flattened: a parameter with three values is appended three times, once
    // with each, and counts as three in `nParameters`.
    if (value != nullptr && value->valueKind == DbMultipleValuesKind && value->value != nullptr) {
      const auto* list = static_cast<const DbValueList*>(value->value);
      for (uint32_t v = 0; v < list->nValues && list->values != nullptr; ++v) {
        CopyParameterForJava(target, parameter, list->values[v]);
      }
    } else {
      CopyParameterForJava(target, parameter, value);
    }
  }
}

void CopyParameterForJava(zdb::DbQueryDefinition2& target, const DbParameterInfo* parameter,
                          const ::DbValue* value) {
  if (parameter == nullptr) return;
  zdb::DbParameterInfo p;
  SetDefaults(p);
  p.structSize = kParameterInfoSize;
  p.name = BusText(parameter->name);
  p.description = BusText(parameter->description);
  p.paramDirection =
      static_cast<zdb::DbParameterDirection>(parameter->paramDirection <= 5 ? parameter->paramDirection : 0);
  p.dataType = static_cast<zdb::DbValueType>(MapToRemoteType(parameter->dataType));
  p.nBytesInField = parameter->nBytesInField;
  p.attributes = parameter->attributes;
  p.precision = parameter->precision;
  p.nullable = parameter->nullable != 0;
  p.allowMultipleValues = parameter->allowMultipleValues != 0;
  p.allowRanges = parameter->allowRanges != 0;
  CopyValueToRemote(p.defaultValue, parameter->defaultValue);
  p.allowDiscreteValues = parameter->allowDiscreteValues != 0;
  p.isPartOfGroup = parameter->isPartOfGroup != 0;
  p.groupNumber = parameter->groupNumber;
  p.isMutuallyExclusiveGroup = parameter->isMutuallyExclusiveGroup != 0;
  p.isRadioButton = parameter->isRadioButton != 0;
  p.isCheckBox = parameter->isCheckBox != 0;

  // The value travels in the parameter's type. The engine's record is not touched: a value
  // of another type is converted in a copy, so its datum is never read as a wider type.
  zdb::DbValue remote;
  // Null values, kinds other than a single value and values already of the parameter's type skip
  // the conversion.
  if (value != nullptr && value->valueKind == DbSingleValueKind && value->value != nullptr &&
      value->dataType != parameter->dataType) {
    void* converted = nullptr;
    if (ConvertValueAlloc(value->value, value->dataType, 0, &converted, parameter->dataType) == 0 &&
        converted != nullptr) {
      ::DbValue copy(parameter->dataType, converted, 0);
      CopyValueToRemote(remote, &copy);
    } else {
      // A value that cannot be converted keeps its own type rather than being lost.
      CopyValueToRemote(remote, value);
    }
  } else {
    CopyValueToRemote(remote, value);
  }

  // The two lists grow in step: the value at index n belongs to the parameter at index n.
  const CORBA::ULong n = target.parameters.length();
  target.parameters.length(n + 1);
  target.parameters[n] = p;
  target.parameterInputValues.length(n + 1);
  target.parameterInputValues[n] = remote;
  ++target.nParameters;
}
