// The table groups of the schema source, one file each (tables_<group>.cpp).
// Each appends its tables to the list in the order the group's file gives
// them; AllTables (schema.cpp) calls them in the order below.
#pragma once

#include <initializer_list>
#include <vector>

#include "schema/schema.h"

// The table initialisers name only the members a table sets; the others
// keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::groups {

void AddInstallationTables(std::vector<TTableDef>& tables);
void AddCatalogueTables(std::vector<TTableDef>& tables);
void AddPersonnelTables(std::vector<TTableDef>& tables);
void AddVehicleTables(std::vector<TTableDef>& tables);
void AddMaintenanceTables(std::vector<TTableDef>& tables);
void AddBreakdownTables(std::vector<TTableDef>& tables);
void AddControlTables(std::vector<TTableDef>& tables);
void AddRouteTables(std::vector<TTableDef>& tables);
void AddPpeTables(std::vector<TTableDef>& tables);
void AddIncidentTables(std::vector<TTableDef>& tables);
void AddEquipmentTables(std::vector<TTableDef>& tables);
void AddPurchasingTables(std::vector<TTableDef>& tables);
void AddStepOnlyTables(std::vector<TTableDef>& tables);
void AddEquipmentRecordTables(std::vector<TTableDef>& tables);
void AddTyreTables(std::vector<TTableDef>& tables);
void AddFuelTables(std::vector<TTableDef>& tables);
void AddWarehouseTables(std::vector<TTableDef>& tables);
void AddLocalTables(std::vector<TTableDef>& tables);
// Then the tables built from the layouts of the others.
void AddDerivedTables(std::vector<TTableDef>& tables);
// The local report tables that copy main tables by field name.
void AddReportTables(std::vector<TTableDef>& tables);
// Last: each shared table's default sort index (added when missing).
void ApplyDefaultIndexes(std::vector<TTableDef>& tables);

// The 103 fields of a vehicle refuelling; `formats` with the fuel page's
// labels, display formats and masks (the import's staging copy has none).
std::vector<TFieldDef> RefuellingLayout(bool formats);
// The four money look-ups of an external-work line.
std::vector<TVirtualFieldDef> ExternalWorkLookups();
// The look-ups of a line's tax rate (TIPO_IMPUESTO) and discount rate
// (TIPO_DESCUENTO), and both, the discount first.
TVirtualFieldDef TaxRateLookup();
TVirtualFieldDef DiscountRateLookup();
std::vector<TVirtualFieldDef> DiscountAndTaxLookups();
// `fields` followed by a calculated Float field of each name.
std::vector<TVirtualFieldDef> WithCalculated(std::vector<TVirtualFieldDef> fields,
                                             std::initializer_list<const char*> names);
// The route sheet's fields and indexes (its history and report copies
// start from them).
std::vector<TFieldDef> RouteSheetFields();
std::vector<TIndexDef> RouteSheetIndexes();
// The fields of a protective-equipment item issued to a person.
std::vector<TFieldDef> IssuedItemFields();
// An equipment refuelling's fields and indexes (its history starts from
// them).
std::vector<TFieldDef> EquipmentRefuellingFields();
std::vector<TIndexDef> EquipmentRefuellingIndexes(bool history);
// The stored fields of a person (Conductores), in record order.
std::vector<TFieldDef> PersonFields();

}  // namespace schema::groups
