// The local report tables, journals and histories that the list screens,
// line editors and archive moves copy into: each is in its database under
// its component, with the index names its screens select and the fields
// its list gives (types and sizes), and without the fields its list leaves
// out of the source it copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "schema/schema.h"

namespace schema {
namespace {

// One field the table must have, with the exact type and size its definition must give.
struct TFieldExpect {
  const char* name;
  TFieldType type;
  int size;  // String only; 0 otherwise
};

// What one table must satisfy. The lists are partial: a table may have more indexes and fields
// than are named here, and an empty list checks nothing. The component name is written out because
// it does not always follow the table's name, as with ListaStockRep and TblListaStockRepu, or
// AuxRepExtMantto and TblAuxRepExtMtto.
struct TTableExpect {
  const char* table;
  TDatabaseKind database;
  const char* component;
  std::vector<const char*> indexes;
  std::vector<TFieldExpect> fields;
  // A name listed here must not be found in the table at all, whatever its type.
  std::vector<const char*> absent;  // source fields the list leaves out
};

// The list is built on the first call and then shared by reference. Its names are string literals,
// so the pointers stay valid for the whole run.
const std::vector<TTableExpect>& Expected() {
  using enum TFieldType;
  // Short names keep the rows below narrow. The database is part of the lookup, so a table defined
  // only in the other database counts as absent.
  constexpr TDatabaseKind L = TDatabaseKind::Local;
  constexpr TDatabaseKind M = TDatabaseKind::Main;
  // Read a row as table, database, component, indexes, fields, absent fields.
  // ListaCaducaControles, for example, must be a local table under TblListaCaducaControles with
  // the index Orden_Matri, a MARCA text of 20 and an S_EMPRE_MATRI text of 30, and must have no
  // field MARCA_VEHI.
  static const std::vector<TTableExpect> expected = {
      {"HistoEntraCombus", M, "TblHistoEntraCombus", {"Orden_Fecha", "Orden_Depo", "Orden_Proveedor"},
       {{"PRECIO", Float, 0}, {"DEPOSITO", String, 20}, {"fPrueba", Boolean, 0}}, {"PRECIO_INICIAL", "PRECIO_FINAL"}},
      {"ListaAverias", L, "TblListaAverias",
       {"Orden_Fecha", "Orden_Taller", "Orden_Grupo", "Orden_Pedido", "Orden_CodUnidad"},
       {{"S_GRUPO_AVERIAS", String, 100}, {"COD_AVERIA", Integer, 0}, {"ORDEN", Integer, 0}}, {}},
      {"ListaAveriasEqui", L, "TblLisAverEqui", {"Orden_Fecha"}, {{"S_SERVICIO", String, 60}}, {}},
      {"ListaCaducaControles", L, "TblListaCaducaControles", {"Orden_Matri"},
       {{"MARCA", String, 20}, {"S_EMPRE_MATRI", String, 30}}, {"MARCA_VEHI"}},
      {"ListaEquiVehi", L, "TblListaEquiVehi", {"Empre_MatriE", "Empre_Loca", "Matri_MatriE", "Matri_Loca"},
       {{"FECHA_ALTA", DateTime, 0}, {"COD_EQUI", Integer, 0}, {"NOTAS", Memo, 0}}, {"fPrueba"}},
      {"ListaHistoAverEqui", L, "TblListaHistoAverEqui", {"Orden_Empre", "Orden_Matri"}, {}, {}},
      {"ListaHistoDevoRep", L, "TblListaHistoDevoRep", {"Orden_Albaran"}, {{"DOC_ABONO", String, 12}}, {}},
      {"ListaHistoManttoEqui", L, "TblListaHistoManttoEqui", {"Orden_Empre", "Orden_Matri"},
       {{"FACTURA", String, 15}}, {}},
      {"ListaHistoNeu", L, "TblListaHistoNeu",
       {"Orden_Fecha", "Orden_Fecha_Susti", "Orden_KmSusti", "Orden_HorasSusti", "Orden_Taller", "Orden_Factura"},
       {{"LOCALIZACION_24", Integer, 0}, {"S_LOCALIZACION_24", String, 30}, {"COD_RUEDA", Integer, 0}},
       {"ESTADO_1", "ESTADO_24"}},
      {"ListaPedidos", L, "TblListaPedidos", {"Orden_Pedido"}, {{"DENOMINACION", String, 40}}, {}},
      {"ListaRepuPed", L, "TblListaRepuPed", {"Orden_Articulo"}, {{"I_ARTICULO", Integer, 0}}, {}},
      {"ListaReceRep", L, "TblListaReceRep", {"Orden_Articulo"}, {{"ALBARAN", String, 12}}, {"SUMAR_STOCK"}},
      {"ListaSalidaRep", L, "TblListaSalidaRep",
       {"Orden_Matri_Vehi", "Orden_Matri_Equi", "Orden_Familia", "Orden_Articulo", "Orden_Proveedor"},
       {{"S_MATRI_EQUI", String, 20}}, {}},
      {"ListaStockRep", L, "TblListaStockRepu", {"Orden_Articulo", "Orden_Proveedor", "Orden_Grupo"},
       {{"CAJA", String, 10}}, {"IMAGEN1", "IMAGEN4", "DOC_ESCANEADO"}},
      {"ListaAccidentes", L, "TblListaAccidentes", {"Orden_Fecha", "Orden_Taller"}, {{"CAMINO", String, 60}}, {}},
      {"ListaHistoControles", L, "TblListaHistoControles", {"Matri_Control", "Empre_Control"},
       {{"I_TIPO_IMPUESTO", Float, 0}}, {}},
      {"ListaDatosEpi", L, "TblListaDatosEpi", {"Orden_Personal", "Orden_Equipo", "Orden_Entrega", "Orden_Caduca"},
       {{"S_CARGO", String, 40}}, {}},
      {"ListaHorTraPer", L, "TblListaHorTraPer", {"Orden_Personal"}, {{"S_OPERARIO", String, 40}}, {}},
      {"ListaNeu", L, "TblListaNeu", {"Orden_Fecha"}, {{"LOCALIZACION", Memo, 0}}, {}},
      {"ListaGastos", L, "TblListaGastos", {"Orden_Empre", "Orden_Matri"}, {{"S_TAREA", String, 30}}, {}},
      {"ListaRepu", L, "TblListaRepu", {"Orden_Fecha", "Orden_Matri", "Orden_Articulo", "Orden_Proveedor"}, {}, {}},
      {"GastoKm", L, "TblGastoKm", {"Orden_Matri"}, {{"CONCEPTO", String, 30}}, {}},
      {"Simulacion", L, "TblSimulacion", {"Orden_Matri"}, {{"COSTE_HOR_KM", Float, 0}}, {}},
      {"ListaKilometros", L, "TblListaKilometros", {}, {{"COD_KM", Integer, 0}}, {}},
      {"ListaHorasTrab", L, "TblListaHorasTrab", {}, {{"HORAS_VEHI", Float, 0}}, {}},
      {"ListaPed", L, "TblListaPed", {}, {{"MATERIAL", String, 40}}, {}},
      {"ListaProxManttoEqui", L, "TblListaProxManttoEqui", {}, {{"HORASPROXMANTTO", Float, 0}}, {}},
      {"ListaTrabajosEqui", L, "TblListaTrabajosEqui", {"Empre_Fecha", "Matri_Fecha"}, {{"HORAS_EQUIPO", Float, 0}}, {}},
      {"ListaIntervalos", L, "TblListaIntervalos", {"Empre_Tarea", "Matri_Tarea"}, {{"S_MATRICULA", String, 12}}, {}},
      {"ListaVehi", L, "TblListaVehi", {"Orden_Empre", "Orden_LocaVehi", "Orden_EstadoVehi"},
       {{"SELE_UNO", Boolean, 0}, {"COD_MATRI", Integer, 0}}, {}},
      {"ListaConductorVehi", L, "TblListaConductorVehi", {"Orden_Conductor", "Orden_Matricula"},
       {{"NOM_FOTO_ESTADO_15", String, 60}, {"TIPO_VEHI", String, 30}}, {}},
      {"ListaIngresos", L, "TblListaIngresos", {"Orden_Empre", "Orden_Matri"}, {{"S_ITINERARIO", String, 60}}, {}},
      {"ListaDotacion", L, "TblListaDotacion", {"Orden_Herra"}, {}, {}},
      {"ListaRepuVehi", L, "TblListaRepuVehi", {"Orden_Empre", "Orden_Matri", "Orden_CodUnidad", "Orden_LocaVehi"},
       {{"S_EMPRESA", String, 30}, {"COD_UNIDAD", String, 10}}, {}},
      {"AuxControles", L, "TblAuxControles", {}, {{"COD_CONTROL", Integer, 0}}, {}},
      {"AuxDatConEqui", L, "TblAuxDatConEqui", {"Orden_Empre", "Orden_Matri"},
       {{"S_EMPRESA", String, 30}, {"NUEVA_FECHA", Date, 0}},
       {"EMPRE_EQUI", "S_EMPRE_EQUI", "DIAS_FALTAN", "DESCUENTO", "I_TIPO_IMPUESTO"}},
      {"AuxCombusUsaEqui", L, "TblAuxCombusUsaEqui", {}, {{"EQUIPO", Integer, 0}, {"ELIMINADO", Boolean, 0}}, {}},
      {"AuxOtrasTarMttoEquiReali", L, "TblAuxOtrasTarMttoEquiReali", {}, {{"S_EQUIPO", String, 20}}, {"fPrueba"}},
      {"AuxHorasRepRuedas", L, "TblAuxHorasRepRuedas", {}, {{"S_MATRICULA", String, 12}}, {}},
      {"AuxRuedas", L, "TblAuxRuedas", {}, {{"COD_RUEDA", Integer, 0}, {"HORAS_SUSTI", Float, 0}}, {}},
      {"AuxDotacionEpi", L, "TblAuxDotacionEpi", {}, {{"COD_DOTACION", Integer, 0}, {"EQUIPO_OLD", Integer, 0}}, {}},
      {"AuxRepuManttoEqui", L, "TblAuxRepuManttoEqui", {}, {{"COD_ARTICULO_OLD", Integer, 0}}, {}},
      {"AuxRepuAverEqui", L, "TblAuxRepuAverEqui", {}, {{"CANTIDAD_OLD", Float, 0}}, {}},
      {"AuxTarManEquiReali", L, "TblAuxTarManEquiReali", {}, {{"ACCION", String, 10}}, {}},
      {"AuxCombusEqui", L, "TblAuxCombusEqui", {}, {{"FECHA3", Date, 0}}, {}},
      {"AuxRepExtMantto", L, "TblAuxRepExtMtto", {}, {}, {}},
      {"HistoRepExtMantto", M, "TblHistoRepExtMtto", {}, {}, {}},
  };
  return expected;
}

// Looks each expected table up in the schema definitions alone; no database is created. Index and
// field mismatches are collected with EXPECT, so one run reports several of them.
TEST(ReportTables, ListedTablesHaveTheirComponentIndexesAndFields) {
  for (const TTableExpect& expect : Expected()) {
    // Adds the table's name to any failure in this pass, since most checks below name only the
    // field.
    SCOPED_TRACE(expect.table);
    const TTableDef* table = FindTable(expect.database, expect.table);
    // The pointer is used right below, so an unknown table ends the whole test and the rows after
    // it are not checked in that run.
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ComponentName(), expect.component);
    for (const char* index : expect.indexes) {
      // Only the index's name is compared. Its key fields are not, so a change to the key passes
      // here.
      EXPECT_TRUE(std::any_of(table->indexes.begin(), table->indexes.end(),
                              [&](const TIndexDef& def) { return SameName(def.name, index); }))
          << "index " << index;
    }
    for (const TFieldExpect& field : expect.fields) {
      const TFieldDef* def = table->FindField(field.name);
      // A field that is not found also ends the test, because its type and size are read next.
      ASSERT_NE(def, nullptr) << field.name;
      EXPECT_EQ(def->type, field.type) << field.name;
      // For types other than String the expected size is 0, so the definition must carry 0 there
      // too.
      EXPECT_EQ(def->size, field.size) << field.name;
    }
    for (const char* name : expect.absent) EXPECT_EQ(table->FindField(name), nullptr) << name;
  }
}

// A report copy keeps the type and size of the source field it copies by
// name, so the copy can never cut a text or change a number.
TEST(ReportTables, CopiesKeepTheSourceFieldsOfTheSameName) {
  // Each pair is a local report table and the main table it copies from. A new report table is
  // covered only once its pair is added here.
  const std::pair<const char*, const char*> copies[] = {
      {"ListaSalidaRep", "SalidaRep"}, {"ListaStockRep", "StockRep"},   {"ListaReceRep", "RecepRep"},
      {"ListaPedidos", "PedidoRep"},   {"ListaHistoDevoRep", "HistoDevoRep"}, {"ListaHistoNeu", "HistoRuedas"},
      {"AuxControles", "DatosControles"}, {"ListaRepuVehi", "RepuMatri"}, {"ListaVehi", "Matriculas"},
      {"ListaIngresos", "ItinerariosRuta"}};
  for (const auto& [copy, source_name] : copies) {
    SCOPED_TRACE(copy);
    // The copy is sought in the local database and its source in the main one; swapping the two
    // would find neither or the wrong table.
    const TTableDef* report = FindTable(TDatabaseKind::Local, copy);
    const TTableDef* source = FindTable(TDatabaseKind::Main, source_name);
    ASSERT_NE(report, nullptr);
    ASSERT_NE(source, nullptr);
    int shared = 0;
    for (const TFieldDef& field : report->fields) {
      const TFieldDef* original = source->FindField(field.name);
      // A field that the report has and the source lacks is the report's own, so there is nothing
      // to compare it with.
      if (original == nullptr) continue;
      ++shared;
      // Type and size must both match: a text of 40 copied into a field of 30 would lose its last
      // ten characters.
      EXPECT_EQ(field.type, original->type) << field.name;
      EXPECT_EQ(field.size, original->size) << field.name;
    }
    // At least six shared names are required. If a pair were mistyped or the fields renamed on one
    // side, the loop would otherwise skip them and pass without comparing anything.
    EXPECT_GT(shared, 5);
  }
}

}  // namespace
}  // namespace schema
