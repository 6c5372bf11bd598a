// Layouts of catalogued tables for the structure upgrade tests, without a
// table file: the fresh layout of the schema, the oldest layout a routine
// starts from (with the guessed types of the fields only old tables had),
// the layout at any version a step stamps, the differences between two
// layouts, and the creation of a table with a given layout and version.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/sql/datasets/engine_table.h"
#include "schema/crear_base_datos.h"
#include "schema/estructura/disposicion.h"
#include "schema/estructura/rutinas.h"
#include "schema/schema.h"

namespace schema::testing {

using estructura::TCampoDisposicion;
using estructura::TDisposicion;
using estructura::TIndiceDisposicion;
using estructura::TOperacion;
using estructura::TRutinaTabla;
using estructura::TTipoOperacion;
using FT = engine::TFieldType;

// ---- Schema types and engine types ------------------------------------------------

inline FT TipoMotor(TFieldType t) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point at a
  // schema type added later without an engine type. ftUnknown is the answer for a value outside
  // the listed ones.
  switch (t) {
    case TFieldType::String: return FT::ftString;
    case TFieldType::SmallInt: return FT::ftSmallint;
    case TFieldType::Integer: return FT::ftInteger;
    case TFieldType::AutoInc: return FT::ftAutoInc;
    case TFieldType::Float: return FT::ftFloat;
    case TFieldType::Money: return FT::ftCurrency;
    case TFieldType::Boolean: return FT::ftBoolean;
    case TFieldType::Date: return FT::ftDate;
    case TFieldType::Time: return FT::ftTime;
    case TFieldType::DateTime: return FT::ftDateTime;
    case TFieldType::Memo: return FT::ftMemo;
    case TFieldType::Graphic: return FT::ftGraphic;
    case TFieldType::Blob: return FT::ftBlob;
  }
  return FT::ftUnknown;
}

// The inverse of TipoMotor, used by DefinicionDe to turn a layout back into a schema definition.
// Each type TipoMotor returns from its cases comes back as the schema type it started from.
inline TFieldType TipoEsquema(FT t) {
  switch (t) {
    case FT::ftString: return TFieldType::String;
    case FT::ftSmallint: return TFieldType::SmallInt;
    case FT::ftAutoInc: return TFieldType::AutoInc;
    case FT::ftFloat: return TFieldType::Float;
    case FT::ftCurrency: return TFieldType::Money;
    case FT::ftBoolean: return TFieldType::Boolean;
    case FT::ftDate: return TFieldType::Date;
    case FT::ftTime: return TFieldType::Time;
    case FT::ftDateTime: return TFieldType::DateTime;
    case FT::ftMemo: return TFieldType::Memo;
    case FT::ftGraphic: return TFieldType::Graphic;
    case FT::ftBlob: return TFieldType::Blob;
    // Serves ftInteger, which has no case of its own, and also any engine type not listed above. A
    // new type added to TipoMotor needs its case here too, or tables built from a layout would get
    // an integer field in its place.
    default: return TFieldType::Integer;
  }
}

// Packs an index's flags into the bits a layout stores. A primary index gets the unique bit
// whatever its own unique flag says, so a primary that is also descending and case-blind yields
// four bits. Compression has no bit, so two layouts that differ in compression alone compare as
// equal.
inline unsigned OpcionesDe(const TIndexDef& i, bool primario) {
  unsigned o = 0;
  if (primario) o |= estructura::kIndicePrimario | estructura::kIndiceUnico;
  if (i.unique) o |= estructura::kIndiceUnico;
  if (i.descending) o |= estructura::kIndiceDescendente;
  if (i.case_insensitive) o |= estructura::kIndiceSinMayusculas;
  return o;
}

// Joins key fields with ";" and no trailing separator: {"A", "B"} gives "A;B" and an empty list
// gives "". The same form is used in the index operations of the steps and handed to Ix in
// DefinicionDe, so the separator has to match in all of these places.
inline std::string Campos(const std::vector<std::string>& campos) {
  std::string r;
  for (const std::string& c : campos) r += (r.empty() ? "" : ";") + c;
  return r;
}

// The layout of a fresh table.
inline TDisposicion DisposicionFresca(const TTableDef& t) {
  TDisposicion d;
  for (const TFieldDef& f : t.fields) {
    // The size is kept for strings and set to 0 for the rest, so that comparing sizes in
    // Diferencias cannot report a difference for types without a length. Field numbers are not
    // worked out here; DisposicionMasAntigua assigns them for the old layout.
    d.campos.push_back({f.name, TipoMotor(f.type), f.type == TFieldType::String ? f.size : 0, f.default_value, 0});
  }
  // The primary index is stored first and under an empty name, and is left out when the table has
  // no primary key. Other functions here rely on the empty name: it is how an added primary index
  // is recognized and how Diferencias knows to print "(primary)".
  if (!t.primary.fields.empty()) d.indices.push_back({"", Campos(t.primary.fields), OpcionesDe(t.primary, true)});
  for (const TIndexDef& i : t.indexes) d.indices.push_back({i.name, Campos(i.fields), OpcionesDe(i, false)});
  return d;
}

// ---- The oldest layout ----------------------------------------------------------------

// A field only old tables had (a step deletes, renames or indexes it, none
// adds it, the schema lacks it), or whose type or size a step changes: its
// original type is not recorded anywhere, so each is a stated guess.
struct TTipoOriginal {
  const char* campo;  // "Tabla.CAMPO"
  FT tipo;
  int tamano;
  const char* razon;
};

// The list is built on the first call and lives until the program ends, so the pointers
// TipoOriginal hands out stay valid. An entry takes precedence over the schema's own field of that
// name, so adding one for a field whose type no step changes would alter the oldest layout.
// Strings give their length, other types 0.
inline const std::vector<TTipoOriginal>& TiposOriginales() {
  static const std::vector<TTipoOriginal> tipos = {
      // Accidents: the workshop flag read as an integer and as a Boolean.
      {"Accidentes.TALLER", FT::ftBoolean, 0, "read as a Boolean by the state rule"},
      {"Accidentes.IMPORTE", FT::ftFloat, 0, "an amount"},
      {"Accidentes.PROPIETARIO", FT::ftString, 40, "a person's name"},
      {"Accidentes.ANIO", FT::ftInteger, 0, "a year"},
      {"Accidentes.MES", FT::ftString, 10, "a month's name, as Ruedas.MES"},
      {"Accidentes.MARCA-CON", FT::ftString, 20, "as MARCA_CON"},
      {"Matriculas.FOTO", FT::ftString, 45, "as Conductores.FOTO before its own widening"},
      {"Matriculas.CAMINO", FT::ftString, 60, "as the other picture folders before 250"},
      {"Matriculas.MATRICULA", FT::ftString, 12, "a plate, as Averias.MATRICULA_S"},
      {"Matriculas.DNI", FT::ftInteger, 0, "read as an integer"},
      {"Matriculas.MARCA_S", FT::ftString, 20, "as S_MARCA"},
      {"Matriculas.MODELO_S", FT::ftString, 20, "as S_MODELO"},
      {"Matriculas.TIPO_MANTTO", FT::ftString, 4, "as step 24 adds it"},
      {"Mantenimiento.BUJIAS", FT::ftString, 1, "a task mark, as OTROS_FILTROS"},
      {"Mantenimiento.C_ACEITE", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.F_ACEITE", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.F_AIRE", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.F_COMBUSTIBLE", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.L_REFRIGERANTE", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.L_FRENOS", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.P_DELANTERAS", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.P_TRASERAS", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.ATF_CAJA", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.ATF_CONVERTIDOR", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.ATF_DIFERENCIAL", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.ENGRASE", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.CORREA_DISTRIB", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.OTRAS_CORREAS", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.BATERIA1", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.BATERIA2", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.FRIO", FT::ftString, 1, "a task mark"},
      {"Mantenimiento.ANIO", FT::ftInteger, 0, "a year"},
      {"Mantenimiento.MES", FT::ftString, 10, "a month's name"},
      {"Ruedas.MARCA", FT::ftString, 20, "a brand, as S_MARCA elsewhere"},
      {"Ruedas.ORDEN", FT::ftInteger, 0, "an order number"},
      {"Averias.ANIO", FT::ftInteger, 0, "a year, later the breakdown state number"},
      {"Averias.MES", FT::ftString, 10, "a month's name"},
      {"Averias.GARANTIA_MAT", FT::ftBoolean, 0, "a warranty flag"},
      {"Averias.ESTADO", FT::ftString, 1, "\"T\" or \"R\""},
      {"Combustible.ANIO", FT::ftInteger, 0, "a year"},
      {"Combustible.MES", FT::ftString, 10, "a month's name"},
      {"Combustible.FECHA", FT::ftDate, 0, "a date"},
      {"Combustible.KM_ANTERIOR", FT::ftInteger, 0, "kilometres"},
      {"Combustible.KM_ACTUAL", FT::ftInteger, 0, "kilometres"},
      {"Combustible.CANTIDAD", FT::ftFloat, 0, "litres"},
      {"Combustible.IMPORTE", FT::ftFloat, 0, "an amount"},
      {"HojasRuta.MATRICULA_S", FT::ftString, 12, "a plate, as the fresh S_MATRICULA"},
      {"HojasRuta.CONDUCTOR_S", FT::ftString, 40, "a person's name"},
      {"HojasRuta.IMPORTE", FT::ftFloat, 0, "an amount, later INGRESOS"},
      {"HojasRuta.RUTA", FT::ftString, 60, "the route's text, copied into ITINERARIO"},
      {"HojasRuta.SERVICIO", FT::ftString, 40, "the service's text"},
      {"HojasRuta.ANIO", FT::ftInteger, 0, "a year"},
      {"HojasRuta.MES", FT::ftString, 10, "a month's name"},
      {"HojasRuta.REPOSTADO", FT::ftFloat, 0, "litres"},
      {"HojasRuta.CONSUMIDO", FT::ftFloat, 0, "litres"},
      {"HojasRuta.COMBUSTIBLE", FT::ftInteger, 0, "a fuel's code"},
      {"HojasRuta.CANTIDAD_ACEITE", FT::ftFloat, 0, "litres"},
      {"ProxMantto.UNIDAD_ACEITE", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_F_ACEITE", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_F_AIRE", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_F_COMBUS", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_OTROS_FILTROS", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_L_REFRI", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_L_FRENOS", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_P_DELANTERAS", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_P_TRASERAS", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_AC_CAJA", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_AC_CONVER", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_AC_DIFEREN", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_BUJIAS", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_ENGRASE", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_CORR_DIS", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.UNIDAD_OTRAS_CORR", FT::ftDate, 0, "a task's date"},
      {"ProxMantto.BUJIAS", FT::ftInteger, 0, "a task's count (kilometres)"},
      {"ProxMantto.C_ACEITE", FT::ftInteger, 0, "a task's count"},
      {"ProxMantto.F_ACEITE", FT::ftInteger, 0, "a task's count"},
      {"ProxMantto.F_AIRE", FT::ftInteger, 0, "a task's count"},
      {"ProxMantto.F_COMBUSTIBLE", FT::ftInteger, 0, "a task's count"},
      {"ProxMantto.L_REFRIGERANTE", FT::ftInteger, 0, "a task's count"},
      {"ProxMantto.L_FRENOS", FT::ftInteger, 0, "a task's count"},
      {"ProxMantto.P_DELANTERAS", FT::ftInteger, 0, "a task's count"},
      {"ProxMantto.P_TRASERAS", FT::ftInteger, 0, "a task's count"},
      {"ProxMantto.ATF_CAJA", FT::ftInteger, 0, "a task's count"},
      {"ProxMantto.ATF_CONVERTIDOR", FT::ftInteger, 0, "a task's count"},
      {"ProxMantto.ATF_DIFERENCIAL", FT::ftInteger, 0, "a task's count"},
      {"ProxMantto.ENGRASE", FT::ftInteger, 0, "a task's count"},
      {"ProxMantto.CORREA_DISTRIB", FT::ftInteger, 0, "a task's count"},
      {"ProxMantto.OTRAS_CORREAS", FT::ftInteger, 0, "a task's count"},
      {"ProxMantto.OTROS_FILTROS", FT::ftInteger, 0, "a task's count"},
      {"CombusUsaEqui.EQUIPO", FT::ftString, 40, "the equipment's name"},
      {"Averias.IMPORTE", FT::ftFloat, 0, "an amount, copied into TOTAL_REP"},
      // The labour and external-work lines: old time-of-day hours and the
      // edit flag.
      {"HorasRepAver.EDIT_AVERIA", FT::ftBoolean, 0, "a flag"},
      {"HorasRepAver.I_Horas_Trab", FT::ftFloat, 0, "hours"},
      {"HorasRepAver.I_Hora_Ini", FT::ftTime, 0, "a time of day"},
      {"HorasRepAver.I_Hora_Fin", FT::ftTime, 0, "a time of day"},
      {"RepExterna.EDIT_AVERIA", FT::ftBoolean, 0, "a flag"},
      {"RepExterna.I_TIEMPO_REP", FT::ftTime, 0, "a time of day"},
      {"RepExterna.HORAS_TALLER", FT::ftTime, 0, "copied as a time of day by step 5"},
      {"HorRepAverEqui.HORA_INI", FT::ftTime, 0, "a time of day"},
      {"HorRepAverEqui.HORA_FIN", FT::ftTime, 0, "a time of day"},
      {"HorRepAverEqui.I_Horas_Trab", FT::ftFloat, 0, "hours"},
      {"HorRepAverEqui.I_Hora_Ini", FT::ftTime, 0, "a time of day"},
      {"HorRepAverEqui.I_Hora_Fin", FT::ftTime, 0, "a time of day"},
      {"HorRepAverEqui.EDIT_AVERIA", FT::ftBoolean, 0, "a flag, renamed MODIFICADO"},
      {"RepExternaEqui.EDIT_AVERIA", FT::ftBoolean, 0, "a flag, renamed MODIFICADO"},
      {"RepExternaEqui.I_TIEMPO_REP", FT::ftTime, 0, "a time of day"},
      {"RepExternaEqui.HORAS_TALLER", FT::ftTime, 0, "copied as a time of day by step 4"},
      {"Multas.S_MATRICULA", FT::ftString, 12, "the fresh table's size, before step 3 widens it"},
      {"HistoMultas.S_MATRICULA", FT::ftString, 12, "the fresh table's size, before step 3 widens it"},
      {"HistoHorAverEqui.HORA_INI", FT::ftTime, 0, "a time of day"},
      {"HistoHorAverEqui.HORA_FIN", FT::ftTime, 0, "a time of day"},
      {"HistoHorAverEqui.EDIT_AVERIA", FT::ftBoolean, 0, "a flag"},
      {"HistoHorAverEqui.I_Hora_Ini", FT::ftTime, 0, "a time of day"},
      {"HistoHorAverEqui.I_Hora_Fin", FT::ftTime, 0, "a time of day"},
      {"HistoRepuAverEqui.TOT_IMPUESTOS", FT::ftFloat, 0, "an amount"},
      {"HistoRepuAverEqui.EDIT_AVERIA", FT::ftBoolean, 0, "a flag"},
      {"HistoRepExtEqui.I_TIEMPO_REP", FT::ftTime, 0, "a time of day"},
      {"HistoRepExtEqui.EDIT_AVERIA", FT::ftBoolean, 0, "a flag"},
      {"HistoRepExtEqui.HORAS_TALLER", FT::ftTime, 0, "copied as a time of day by step 4"},
      {"QMttoPdteEqui.EQUIPO", FT::ftString, 40, "the equipment's name"},
      {"QMttoPdteEqui.ESTADO", FT::ftString, 20, "a state's text"},
      {"HorasRepMantto.TALLER", FT::ftInteger, 0, "a workshop's code"},
      {"MarcaNeu.MARCA", FT::ftString, 20, "a brand, before step 3 widens it"},
      {"Materiales.COD_MAT", FT::ftInteger, 0, "a material's code"},
      {"Modelos.CODMODELO", FT::ftInteger, 0, "a model's code"},
      {"PedidoRep.ANIO", FT::ftInteger, 0, "a year"},
      {"PedidoRep.MES", FT::ftString, 10, "a month's name"},
      {"RepuAverias.IMPORTE_TOTAL", FT::ftFloat, 0, "an amount"},
      {"RepuAverias.TOT_IMPUESTOS", FT::ftFloat, 0, "an amount"},
      {"RepuAverias.TOT_MATERIAL", FT::ftFloat, 0, "an amount"},
      {"RepuAverias.COD_MATE", FT::ftInteger, 0, "read as an integer"},
      {"RepuMantto.TOT_IMPUESTOS", FT::ftFloat, 0, "an amount"},
      {"RepuMantto.IMPORTE_TOTAL", FT::ftFloat, 0, "an amount"},
      {"SaleCombus.ANIO", FT::ftInteger, 0, "a year"},
      {"Config.CAMINO", FT::ftString, 60, "a folder, before step 22 widens it"},
      {"QMantto.TAREAS", FT::ftMemo, 0, "the tasks' text"},
      {"CaducaEqui.Matricula", FT::ftString, 20, "a plate"},
      {"CaducaEqui.Km_Caduca", FT::ftInteger, 0, "kilometres"},
      {"CaducaEpi.OPERARIO", FT::ftString, 40, "a person's name"},
      {"CaducaEpi.COD_OPERARIO", FT::ftInteger, 0, "a person's code"},
      {"User.USUARIO", FT::ftString, 100, "the fresh administration size before step 2 widens it"},
      {"Propietarios.DNI", FT::ftInteger, 0, "read as an integer"},
      {"ItinerariosRuta.ITINERARIO", FT::ftString, 40, "a text, before step 6 sets 60"},
      {"ItinerariosRuta.EXPEDIENTE", FT::ftInteger, 0, "read as an integer"},
      {"ItinerariosRuta.EDIT_ITINERARIO", FT::ftBoolean, 0, "a flag"},
      {"HistoItinerariosRuta.ITINERARIO", FT::ftString, 40, "a text, before step 2 sets 60"},
      {"HistoItinerariosRuta.EDIT_ITINERARIO", FT::ftBoolean, 0, "a flag"},
      {"HistoHorRepAver.TALLER", FT::ftInteger, 0, "a workshop's code"},
      {"HistoHorRepAver.EDIT_AVERIA", FT::ftBoolean, 0, "a flag"},
      {"HistoHorRepAver.I_Horas_Trab", FT::ftFloat, 0, "hours"},
      {"HistoHorRepAver.I_Hora_Ini", FT::ftTime, 0, "a time of day"},
      {"HistoHorRepAver.I_Hora_Fin", FT::ftTime, 0, "a time of day"},
      {"HistoHorRepAver.GRUPO_AVER", FT::ftInteger, 0, "a group's code"},
      {"HistoRepuAver.TOT_MATERIAL", FT::ftFloat, 0, "an amount"},
      {"HistoRepuAver.TOT_IMPUESTOS", FT::ftFloat, 0, "an amount"},
      {"GastosRuta.EDIT_GASTO", FT::ftBoolean, 0, "a flag"},
      {"HistoGastosRuta.EDIT_GASTO", FT::ftBoolean, 0, "a flag"},
      {"CombusRuta.EDIT_COMBUS_RUTA", FT::ftBoolean, 0, "a flag"},
      {"CombusRuta.CH_COMBUS1", FT::ftBoolean, 0, "a flag, as Combustible's"},
      {"CombusRuta.CH_COMBUS2", FT::ftBoolean, 0, "a flag"},
      {"CombusRuta.CH_COMBUS3", FT::ftBoolean, 0, "a flag"},
      {"CaducaControlesEqui.S_MATRI_VEHI", FT::ftString, 20, "a plate, as step 8 adds it again"},
      {"CaducaControlesEqui.I_MATRI_VEHI", FT::ftInteger, 0, "a vehicle's code"},
      {"CaducaControlesEqui.COD_VEHI", FT::ftString, 10, "a vehicle's unit code"},
      {"TareasMttoEquiRealizadas.EQUIPO", FT::ftString, 40, "the equipment's name"},
      {"TareasMttoEquiRealizadas.S_EQUIPO", FT::ftString, 40, "the equipment's name"},
      {"HistoTarMttoEquiReali.EQUIPO", FT::ftString, 40, "the equipment's name"},
      {"HorRepManttoEqui.S_EQUIPO", FT::ftString, 40, "the equipment's name"},
      {"HistoHorRepMttoEqui.S_EQUIPO", FT::ftString, 40, "the equipment's name"},
      {"HistoRepExterna.I_TIEMPO_REP", FT::ftTime, 0, "a time of day"},
      {"HistoRepExterna.EDIT_AVERIA", FT::ftBoolean, 0, "a flag"},
      {"HorasRepAccidentes.OK_ACCIDENTE", FT::ftBoolean, 0, "a flag"},
      {"RepuAccidentes.OK_ACCIDENTE", FT::ftBoolean, 0, "a flag"},
      {"RepExternaAcci.OK_ACCIDENTE", FT::ftBoolean, 0, "a flag"},
      {"QManttoPdte.ESTADO", FT::ftString, 20, "a state's text, before step 2 sets 30"},
      {"DatosRev.TIPO_REV", FT::ftString, 40, "a type's text, before step 6 sets 60"},
      {"DatosRev.TALLER", FT::ftInteger, 0, "read as an integer, then a flag again"},
      {"DatosRev.IMPORTE", FT::ftFloat, 0, "an amount"},
      {"HistoRev.IMPORTE", FT::ftFloat, 0, "an amount"},
      {"HistoCombustible.MATRICULA2", FT::ftInteger, 0, "a vehicle's code"},
      {"HistoCombustible.MATRICULA3", FT::ftInteger, 0, "a vehicle's code"},
      {"HistoCombustible.S_MATRICULA2", FT::ftString, 20, "a plate"},
      {"HistoCombustible.S_MATRICULA3", FT::ftString, 20, "a plate"},
      // The intervals' old per-task columns: an interval and its unit.
      {"Intervalos.BUJIAS", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.C_ACEITE", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.F_ACEITE", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.F_AIRE", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.F_COMBUSTIBLE", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.L_REFRIGERANTE", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.L_FRENOS", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.P_DELANTERAS", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.P_TRASERAS", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.ATF_CAJA", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.ATF_CONVERTIDOR", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.ATF_DIFERENCIAL", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.ENGRASE", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.CORREA_DISTRIB", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.OTRAS_CORREAS", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.OTROS_FILTROS", FT::ftInteger, 0, "a task's interval"},
      {"Intervalos.UNIDAD_ACEITE", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_F_ACEITE", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_F_AIRE", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_F_COMBUS", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_OTROS_FILTROS", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_L_REFRI", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_L_FRENOS", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_P_DELANTERAS", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_P_TRASERAS", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_AC_CAJA", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_AC_CONVER", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_AC_DIFEREN", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_BUJIAS", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_ENGRASE", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_CORR_DIS", FT::ftString, 10, "an interval's unit"},
      {"Intervalos.UNIDAD_OTRAS_CORR", FT::ftString, 10, "an interval's unit"},
      {"DatosEpi.OPERARIO", FT::ftInteger, 0, "a person's code"},
      {"HistoRuedas.MARCA", FT::ftString, 20, "a brand, before step 10 widens it"},
      {"HistoRuedas.ANIO", FT::ftInteger, 0, "a year"},
      {"HistoRuedas.MES", FT::ftString, 10, "a month's name"},
      {"HistoRuedas.ESTADO", FT::ftString, 1, "a state's code"},
      {"HistoRuedas.MOTIVO", FT::ftMemo, 0, "a reason's text, as Ruedas.MOTIVO"},
      {"HistoRuedas.PROPIETARIO", FT::ftString, 40, "a person's name"},
      {"HistoRuedas.DIRECCION", FT::ftString, 40, "an address"},
      {"HistoRuedas.TELEFONO", FT::ftString, 24, "a telephone"},
      {"HistoRuedas.MOVIL", FT::ftString, 24, "a telephone"},
      {"HistoSaleRep.ANIO", FT::ftInteger, 0, "a year"},
      {"HistoSaleRep.MES", FT::ftString, 10, "a month's name"},
      {"Repuestos.PROVEEDOR", FT::ftInteger, 0, "a supplier's code, before step 2 makes it text"},
      {"SalidaRep.REFERENCIA", FT::ftString, 20, "a reference, before step 13 sets 30"},
      {"SalidaRep.MATRICULA", FT::ftString, 12, "a plate, before step 23 sets 20"},
      {"SalidaRep.ANIO", FT::ftInteger, 0, "a year"},
      {"SalidaRep.MES", FT::ftString, 10, "a month's name"},
      {"TarifaRuta.RUTA", FT::ftString, 60, "the route's text, copied through RUTA1"},
      {"DatosControles.EMPRESA", FT::ftString, 40, "the service company's name, copied into S_EMPRE_SERV"},
      {"DatosControles.ANIO", FT::ftInteger, 0, "a year"},
      {"EquiposEpi.VIDA", FT::ftString, 20, "a text holding the quantity's digits"},
      {"Equipos1.COMUSTIBLE", FT::ftString, 20, "a misspelt fuel's name"},
      {"Equipos1.MATRICULA", FT::ftString, 20, "the equipment's plate, copied into MATRI_EQUI"},
      {"Equipos1.MARCA", FT::ftInteger, 0, "a brand's code"},
      {"Equipos1.MODELO", FT::ftInteger, 0, "a model's code"},
      {"Equipos1.CERTIFICADO", FT::ftString, 40, "a certificate's text"},
      {"Equipos1.RENOVAR_CADA", FT::ftInteger, 0, "a renewal interval"},
      {"Equipos1.COMBUS_PROPIO", FT::ftBoolean, 0, "a flag"},
      {"HistoDatosEpi.OPERARIO", FT::ftInteger, 0, "a person's code"},
      {"HistoDatosEpi.OPERARIO_S", FT::ftString, 40, "a person's name"},
      {"ManttoEquipos.Km", FT::ftInteger, 0, "kilometres"},
      {"ManttoEquipos.Mantenimiento", FT::ftMemo, 0, "the work's text"},
      {"ManttoEquipos.Empresa", FT::ftString, 40, "a company's name"},
      {"ManttoEquipos.Albaran", FT::ftString, 12, "a delivery note's number"},
      {"ManttoEquipos.Revisado", FT::ftBoolean, 0, "a flag"},
      {"ManttoEquipos.EQUIPO", FT::ftInteger, 0, "the equipment's code"},
      {"ManttoEquipos.MATRICULA", FT::ftInteger, 0, "read as an integer"},
      {"ManttoEquipos.MATRICULA_S", FT::ftString, 12, "a plate"},
      {"ManttoEquipos.EQUIPO_S", FT::ftString, 40, "the equipment's name"},
      {"ManttoEquipos.IMPORTE", FT::ftFloat, 0, "an amount"},
      {"ManttoEquipos.ANIO", FT::ftInteger, 0, "a year"},
      {"ManttoEquipos.MES", FT::ftString, 10, "a month's name"},
      {"ManttoEquipos.GARANTIA", FT::ftBoolean, 0, "a warranty flag"},
      {"RecepRep.ANIO", FT::ftInteger, 0, "a year"},
      {"RecepRep.MES", FT::ftString, 10, "a month's name"},
      {"Remolques.MATRICULA", FT::ftString, 12, "a plate, before step 8 sets 20"},
      {"Remolques.NUM_RUEDAS", FT::ftInteger, 0, "a count"},
      {"HistoAverias.TIEMPO_REP", FT::ftFloat, 0, "a repair time, read as a float"},
      {"HistoAverias.TOTAL_MOBRA", FT::ftFloat, 0, "an amount"},
      {"HistoAverias.SEMPRESA", FT::ftString, 40, "a company's name"},
      {"HistoAverias.MES", FT::ftString, 10, "a month's name"},
      {"HistoAverias.ANIO", FT::ftInteger, 0, "a year"},
      {"HistoAverias.IMPORTE", FT::ftFloat, 0, "an amount"},
      {"HistoAverias.GARANTIA_MAT", FT::ftBoolean, 0, "a warranty flag"},
      {"HistoAverias.HORA_ENTRA", FT::ftTime, 0, "a time of day"},
      {"HistoAverias.HORA_SALE", FT::ftTime, 0, "a time of day"},
      {"HistoAverias.FECHA_PEDIDO", FT::ftDate, 0, "a date"},
      {"HistoAverias.INICIO_TR_E", FT::ftDate, 0, "a date"},
      {"HistoAverias.FIN_TR_E", FT::ftDate, 0, "a date"},
      {"HistoAverias.IMPUESTOS", FT::ftFloat, 0, "an amount"},
      {"HistoAverias.TRAB_EXTERNO", FT::ftMemo, 0, "a text"},
      {"HistoAverias.sMiEmpresa", FT::ftString, 40, "a company's name"},
      {"ProxManttoEqui.EQUIPO", FT::ftInteger, 0, "the equipment's code"},
      {"QManttoEqui.Matricula", FT::ftString, 20, "the equipment's plate"},
      {"QManttoEqui.Marca", FT::ftString, 20, "a brand's name"},
      {"QManttoEqui.Modelo", FT::ftString, 20, "a model's name"},
      {"QManttoEqui.Cod_Unidad", FT::ftString, 10, "a unit code"},
      {"QManttoEqui.EQUIPO", FT::ftString, 40, "the equipment's name"},
      {"RepuManttoEqui.MATRICULA", FT::ftString, 20, "a plate"},
      {"RepuManttoEqui.TOT_IMPUESTOS", FT::ftFloat, 0, "an amount"},
      {"RepuManttoEqui.IMPORTE_TOTAL", FT::ftFloat, 0, "an amount"},
      {"DatosControlesEqui.HAY_NOTAS", FT::ftString, 2, "as step 12 adds it again"},
      {"DatosControlesEqui.ANIO", FT::ftInteger, 0, "a year"},
      {"DatosControlesEqui.NUEVA_FECHA", FT::ftDate, 0, "a date"},
      {"DatosControlesEqui.NOTAS", FT::ftMemo, 0, "a text"},
      {"CombusEqui.MATRICULA", FT::ftString, 20, "the equipment's plate"},
      {"CombusEqui.MES", FT::ftString, 10, "a month's name"},
      {"CombusEqui.ANIO", FT::ftInteger, 0, "a year"},
      {"CombusEqui.H_ANTERIOR", FT::ftFloat, 0, "hours"},
      {"CombusEqui.H_ACTUAL", FT::ftFloat, 0, "hours"},
      {"HistoControlesEqui.ANIO", FT::ftInteger, 0, "a year"},
      {"AveriasEqui.ESTADO", FT::ftString, 1, "a state's code, before step 16 sets 10"},
      {"AveriasEqui.MATRICULA", FT::ftInteger, 0, "a vehicle's code"},
      {"AveriasEqui.MATRICULA_S", FT::ftString, 12, "a plate"},
      {"AveriasEqui.MI_EMPRESA", FT::ftInteger, 0, "a company's code"},
      {"AveriasEqui.MES", FT::ftString, 10, "a month's name"},
      {"AveriasEqui.ANIO", FT::ftInteger, 0, "a year"},
      {"AveriasEqui.HORA_ENTRA", FT::ftTime, 0, "a time of day"},
      {"AveriasEqui.HORA_SALE", FT::ftTime, 0, "a time of day"},
      {"AveriasEqui.AVERIA", FT::ftMemo, 0, "the breakdown's text, as step 21 adds it again"},
      {"TrabajosEqui.REPOSTADO", FT::ftFloat, 0, "litres"},
      {"TrabajosEqui.PRECIO", FT::ftFloat, 0, "a price"},
      {"TrabajosEqui.IMPORTE", FT::ftFloat, 0, "an amount"},
      {"TrabajosEqui.COMBUSTIBLE", FT::ftInteger, 0, "a fuel's code"},
      {"TrabajosEqui.FECHA_REPOS", FT::ftDate, 0, "a date"},
      {"TrabajosEqui.COMBUS_PROPIO", FT::ftBoolean, 0, "a flag"},
      {"TrabajosEqui.DEPOSITO", FT::ftInteger, 0, "a tank's code"},
      {"TrabajosEqui.FORMA_PAGO", FT::ftInteger, 0, "a payment form's code"},
      {"TrabajosEqui.REPOSTADO_POR", FT::ftInteger, 0, "a person's code"},
      {"TrabajosEqui.CANTIDAD", FT::ftFloat, 0, "litres"},
      {"TrabajosEqui.EQUIPO", FT::ftInteger, 0, "the equipment's code"},
      {"TrabajosEqui.HORA_INI", FT::ftTime, 0, "a time of day"},
      {"TrabajosEqui.HORA_FIN", FT::ftTime, 0, "a time of day"},
      {"TrabajosEqui.FECHA_FIN", FT::ftDate, 0, "a date, copied into FECHA_INI"},
      {"Herramientas.PRECIO", FT::ftFloat, 0, "a price, renamed IMPORTE"},
      {"UltimaRuta.SERVICIO", FT::ftString, 40, "the service's text, before it becomes a code"},
      {"UltimaRuta.RUTA", FT::ftString, 60, "the route's text, copied into ITINERARIO"},
      {"UltimaRuta.MARCA", FT::ftString, 20, "a brand"},
      {"UltimaRuta.MODELO", FT::ftString, 20, "a model"},
      {"UltimaRuta.FECHA_SALE", FT::ftDate, 0, "a date"},
      {"UltimaRuta.HORA_SALE", FT::ftTime, 0, "a time of day"},
      {"UltimaRuta.FECHA_LLEGA", FT::ftDate, 0, "a date"},
      {"UltimaRuta.HORA_LLEGA", FT::ftTime, 0, "a time of day"},
      {"UltimaRuta.REPOSTADO", FT::ftFloat, 0, "litres"},
      {"UltimaRuta.CONSUMIDO", FT::ftFloat, 0, "litres"},
      {"UltimaRuta.COMBUSTIBLE", FT::ftInteger, 0, "a fuel's code"},
      {"UltimaRuta.ANIO", FT::ftInteger, 0, "a year"},
      {"UltimaRuta.MES", FT::ftString, 10, "a month's name"},
      {"UltimaRuta.CANTIDAD_ACEITE", FT::ftFloat, 0, "litres"},
      {"UltimaRuta.OBSERVACIONES", FT::ftMemo, 0, "a text"},
      {"UltimaRuta.IMPORTE", FT::ftFloat, 0, "an amount"},
      {"UltimaRuta.EMPRESA", FT::ftInteger, 0, "a company's code"},
      {"UltimaRuta.COD_UNIDAD", FT::ftString, 10, "a unit code"},
      {"UltimaRuta.HORAS_INI", FT::ftFloat, 0, "hours"},
      {"UltimaRuta.HORAS_FIN", FT::ftFloat, 0, "hours"},
      {"UltimaRuta.MATRICULA_S", FT::ftString, 12, "a plate, before step 17 sets 20"},
      {"HistoAverEqui.ESTADO", FT::ftString, 1, "a state's code, before step 6 sets 10"},
      {"HistoAverEqui.AVERIA", FT::ftMemo, 0, "the breakdown's text"},
      {"HistoAverEqui.MATRICULA", FT::ftInteger, 0, "a vehicle's code"},
      {"HistoAverEqui.MATRICULA_S", FT::ftString, 12, "a plate"},
      {"HistoAverEqui.MI_EMPRESA", FT::ftInteger, 0, "a company's code"},
      {"HistoAverEqui.MES", FT::ftString, 10, "a month's name"},
      {"HistoAverEqui.ANIO", FT::ftInteger, 0, "a year"},
      {"HistoAverEqui.HORA_ENTRA", FT::ftTime, 0, "a time of day"},
      {"HistoAverEqui.HORA_SALE", FT::ftTime, 0, "a time of day"},
      {"IntervalosEqui.INTERVALOHORAS", FT::ftInteger, 0, "hours as a whole number"},
      {"IntervalosEqui.INTERVALOKM", FT::ftInteger, 0, "kilometres"},
      {"Cargos.CARGO", FT::ftString, 20, "a post's name, before step 2 sets 40"},
      {"EntraRep.REFERENCIA", FT::ftString, 20, "a reference, before step 3 sets 30"},
      {"EntraRep.ANIO", FT::ftInteger, 0, "a year"},
      {"EntraRep.MES", FT::ftString, 10, "a month's name"},
      {"StockMinRep.PRECIO", FT::ftFloat, 0, "a price"},
      {"StockMinRep.IMPUESTOS", FT::ftFloat, 0, "an amount"},
      {"RepuRev.IMPUESTOS", FT::ftFloat, 0, "an amount"},
      // The route history's texts, copied into their S_ fields by step 8
      // before they become integer codes.
      {"HistoRutas.MATRICULA", FT::ftString, 20, "a plate"},
      {"HistoRutas.MARCA", FT::ftString, 20, "a brand"},
      {"HistoRutas.MODELO", FT::ftString, 20, "a model"},
      {"HistoRutas.CONDUCTOR", FT::ftString, 40, "a person's name"},
      {"HistoRutas.EMPRESA", FT::ftString, 30, "a company's name"},
      {"HistoRutas.REMOLQUE", FT::ftString, 20, "a trailer's plate"},
      {"HistoRutas.SERVICIO", FT::ftString, 40, "a service's name"},
      {"HistoRutas.RUTA", FT::ftString, 60, "the route's text, copied into ITINERARIO"},
      {"HistoRutas.ANIO", FT::ftInteger, 0, "a year"},
      {"HistoRutas.MES", FT::ftString, 10, "a month's name"},
  };
  return tipos;
}

// Finds the guess for one field by walking the list, so with two entries of the same name the
// first would win. A null result means no guess is recorded; DisposicionMasAntigua then falls back
// on the schema or reports the field in `faltan`.
inline const TTipoOriginal* TipoOriginal(const std::string& tabla, const std::string& campo) {
  for (const TTipoOriginal& t : TiposOriginales()) {
    // Table and field are joined the way the list spells them, for example "Ruedas" and "MARCA" as
    // "Ruedas.MARCA", and compared without regard to case.
    if (SameName(t.campo, tabla + "." + campo)) return &t;
  }
  return nullptr;
}

// Flattens a routine into one list in a fixed order: step zero, then for each step its own
// operations followed by those of its phases. DisposicionMasAntigua judges a field by its first
// mention, so changing this order could turn an old field into a new one. The pointers lead into
// `r`, which must outlive the result.
inline std::vector<const TOperacion*> OperacionesDe(const TRutinaTabla& r) {
  std::vector<const TOperacion*> ops;
  for (const TOperacion& op : r.paso_cero) ops.push_back(&op);
  for (const estructura::TPaso& p : r.pasos) {
    for (const TOperacion& op : p.operaciones) ops.push_back(&op);
    for (const auto& fase : p.fases) {
      for (const TOperacion& op : fase) ops.push_back(&op);
    }
  }
  return ops;
}

// A routine with a step zero can start from version 0; without one the earliest version it handles
// is 1. DisposicionEn uses this as the starting point of a simulated upgrade.
inline int VersionMasAntigua(const TRutinaTabla& r) { return r.tiene_paso_cero ? 0 : 1; }

// The oldest layout: the schema's fields no step adds (nor renames into),
// then the fields steps delete, rename or index that none adds, each with
// its guessed type when it is not a schema field or a step changes its type
// or size; the schema's indexes no step adds, and the indexes a step drops
// by name before one of that name is added. `faltan` receives the fields
// that need a guessed type and have none.
inline TDisposicion DisposicionMasAntigua(const TRutinaTabla& r, const TTableDef& t,
                                          std::vector<std::string>* faltan = nullptr) {
  // A name is old when its first mention is not an add (nor a rename into
  // it): a field a step deletes before another adds it again is old.
  std::set<std::string> vistos, nuevos, cambiados;
  // Keeps the names as the steps spell them, in order of first mention, because they become field
  // names of the result. The sets around it hold upper-case names for lookup. Each name in
  // `vistos` ends up in exactly one of `nuevos` or `antiguos`.
  std::vector<std::string> antiguos;
  // The added names are stored in upper case for lookup, the dropped ones as written, since those
  // are given to the indexes of the result.
  std::set<std::string> indices_anadidos, indices_borrados_antes;
  bool indice_tocado = false;  // an index added or all deleted
  int posiciones_antes = 0;    // indexes deleted by position before that
  // Folds a name for use as a set or map key. The cast to unsigned char is needed because toupper
  // is undefined for negative values, which a plain char can hold for letters beyond ASCII.
  auto mayus = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  // Filled with emplace, so a second rename of the same old name does not replace the first.
  // tipo_de follows these links to find the schema field an old one turned into.
  std::map<std::string, std::string> renombrado;  // old name -> its first new name
  std::set<std::string> readidos;  // old, then added again by a later step
  const TOperacion* op_actual = nullptr;
  // Records one mention of field `n`, with `anade` true when the operation brings the name into
  // being. For steps that add A, delete B and add B again, A goes to `nuevos`, while B goes to
  // `antiguos` at the delete and to `readidos` at the later add. It reads op_actual, so the loop
  // has to set that before each call.
  auto mencion = [&](const std::string& n, bool anade) {
    // An operation done only where another field is missing (a table an
    // older program took elsewhere) says nothing of the oldest layout.
    if (op_actual != nullptr && op_actual->si && !op_actual->si->tiene && op_actual->si->tabla.empty() &&
        !SameName(op_actual->si->campo, op_actual->nombre)) {
      // A condition on the operation's own field, such as adding X where X is missing, does not
      // end here and still counts as a mention. Neither does a condition that asks for a field to
      // be present, or one that looks at another table.
      return;
    }
    // Has to run before the insertion in the next statement. Afterwards the name would already be
    // in `vistos`, and a first add would look like an old field being added again.
    if (anade && vistos.count(mayus(n)) && !nuevos.count(mayus(n))) readidos.insert(mayus(n));
    // The first mention decides and later ones change nothing here. Empty names are dropped, which
    // also covers an index operation with an empty field list.
    if (n.empty() || !vistos.insert(mayus(n)).second) return;
    if (anade) {
      nuevos.insert(mayus(n));
    } else {
      antiguos.push_back(n);
    }
  };
  // One pass over the operations in the order they would run. It collects what they reveal about
  // fields and indexes; the layout itself is put together afterwards from these sets and the
  // schema.
  for (const TOperacion* op : OperacionesDe(r)) {
    op_actual = op;
    switch (op->tipo) {
      case TTipoOperacion::AnadirCampo: mencion(op->nombre, true); break;
      case TTipoOperacion::RenombrarCampo:
        // The old name must have existed and the new one comes into being, so X renamed to Y makes
        // X old and Y new. If an earlier step added X, its first mention stands and X stays new.
        mencion(op->nombre, false);
        mencion(op->nuevo, true);
        renombrado.emplace(mayus(op->nombre), op->nuevo);
        break;
      case TTipoOperacion::BorrarCampo:
      // Removing a default, like deleting the field, presupposes that the field is there, so a
      // first mention of this kind makes the name old.
      case TTipoOperacion::BorrarDefecto: mencion(op->nombre, false); break;
      case TTipoOperacion::CambiarTamano:
      case TTipoOperacion::CambiarTipo:
        // Tested before mencion, which would put the name in `vistos` and make the condition
        // false. A field first seen in a size or type change cannot take its original type from
        // the schema, which shows the result of the change. One that a step added earlier is not
        // in the oldest layout, so its later change does not matter.
        if (!vistos.count(mayus(op->nombre))) cambiados.insert(mayus(op->nombre));
        mencion(op->nombre, false);
        break;
      // From here on, positions refer to what the steps themselves have built, so later deletions
      // by position say nothing about the oldest indexes.
      case TTipoOperacion::BorrarIndices: indice_tocado = true; break;
      case TTipoOperacion::BorrarIndiceEn:
        // Position 0 gives 1 and position 2 gives 3, and the largest is kept. The code below tests
        // whether this is above 0, that is, whether an index was deleted by position while the
        // original ones were still in place.
        if (!indice_tocado) posiciones_antes = std::max(posiciones_antes, op->posicion + 1);
        break;
      case TTipoOperacion::AnadirIndice: {
        // An added index also ends the stretch in which positions describe the original indexes.
        indice_tocado = true;
        indices_anadidos.insert(mayus(op->nombre));
        std::size_t desde = 0;
        // Splits the key at each ";". For "A;B" the first round takes "A" and moves to 2, the
        // second finds no separator, takes "B" up to the end at 3 and moves to 4, which ends the
        // loop. With <= an empty list still runs once and gives an empty name, which mencion
        // ignores.
        while (desde <= op->campos.size()) {
          std::size_t hasta = op->campos.find(';', desde);
          if (hasta == std::string::npos) hasta = op->campos.size();
          // Building an index needs its fields to exist, so a key field that no earlier step added
          // must have been in the oldest table.
          mencion(op->campos.substr(desde, hasta - desde), false);
          desde = hasta + 1;
        }
        break;
      }
      case TTipoOperacion::BorrarIndice:
        // An index dropped before any step adds that name must have been there from the start. If
        // a step added it first, the drop concerns that later index and is ignored.
        if (!indices_anadidos.count(mayus(op->nombre))) indices_borrados_antes.insert(op->nombre);
        break;
      default: break;
    }
  }
  const std::set<std::string>& anadidos = nuevos;
  TDisposicion d;
  // Finds the original type of a field, trying the recorded guess first, then the schema's field
  // of the same name, then the schema field it was renamed into. When none applies, the name goes
  // to `faltan` and the caller leaves the field out of the layout, so a caller that needs a
  // complete layout should pass the list and check that it is empty.
  auto tipo_de = [&](const std::string& nombre) -> std::optional<TCampoDisposicion> {
    // The schema's field of a name a step adds again is the new one.
    const TFieldDef* f = readidos.count(mayus(nombre)) ? nullptr : t.FindField(nombre);
    // For a changed field the schema holds the type or size after the change, so it cannot stand
    // for the original and a guess is required.
    const bool cambia = cambiados.count(mayus(nombre)) > 0;
    // The guess wins even when the schema has a field of this name. This is what gives a widened
    // field its earlier size: Ruedas.MARCA gets 20 from the list whatever the schema says today. A
    // guessed field has no default value.
    if (const TTipoOriginal* o = TipoOriginal(t.name, nombre)) return TCampoDisposicion{nombre, o->tipo, o->tamano, {}, 0};
    // A field renamed into a schema field has that field's type.
    std::string final_ = nombre;
    // Follows renames until a name the schema has is reached. With OLD renamed to MID and MID to
    // NAME, the first round looks up MID, the second finds NAME and the loop stops. The limit of 8
    // rounds ends the search if names are renamed in a circle.
    for (int i = 0; f == nullptr && i < 8 && renombrado.count(mayus(final_)); ++i) {
      final_ = renombrado[mayus(final_)];
      f = t.FindField(final_);
    }
    if (f != nullptr && !cambia) {
      // The field keeps its old name and borrows type, size and default from the schema field
      // found, which may carry the name it was renamed to.
      return TCampoDisposicion{nombre, TipoMotor(f->type), f->type == TFieldType::String ? f->size : 0,
                               f->default_value, 0};
    }
    // Written as "Tabla.CAMPO", the form TiposOriginales uses, so a reported name can be added to
    // that list as it is.
    if (faltan != nullptr) faltan->push_back(t.name + "." + nombre);
    return std::nullopt;
  };
  // Schema fields come first, in schema order, leaving out those whose first mention is an add or
  // the target of a rename. A schema field no step mentions is taken to have been there from the
  // beginning.
  for (const TFieldDef& f : t.fields) {
    if (anadidos.count(mayus(f.name))) continue;
    if (auto c = tipo_de(f.name)) d.campos.push_back(*c);
  }
  // Then the fields known from the steps alone, in order of first mention. A name that the schema
  // loop already placed is skipped, as when a step merely resizes a field the fresh table still
  // has.
  for (const std::string& n : antiguos) {
    if (d.Campo(n) >= 0) continue;
    if (auto c = tipo_de(n)) d.campos.push_back(*c);
  }
  // Numbers run from 1 in the final order, so they can be given only once all the fields are in
  // place.
  for (std::size_t i = 0; i < d.campos.size(); ++i) d.campos[i].numero = static_cast<int>(i) + 1;
  const TDisposicion fresca = DisposicionFresca(t);
  // Keeps the fresh indexes that no step builds. The primary index has an empty name, so a step
  // that adds an index with an empty name removes the primary from the old layout as well.
  for (const TIndiceDisposicion& i : fresca.indices) {
    if (!indices_anadidos.count(mayus(i.nombre))) d.indices.push_back(i);
  }
  // An index a step deletes by position before any is built: the old key,
  // guessed as a primary index on the first old field.
  if (posiciones_antes > 0 && !d.campos.empty() && d.indices.empty()) {
    // Reached when a step deletes an index by position and no schema index survived above. Without
    // an index here, that deletion would have nothing to act on when the routine is simulated or
    // run against a table with this layout.
    d.indices.push_back({"", d.campos.front().nombre, estructura::kIndicePrimario | estructura::kIndiceUnico});
  }
  for (const std::string& n : indices_borrados_antes) {
    // The index must exist under this name for the step that drops it. Its original key is not
    // known, so the schema's first field stands in for it, or an empty key when the schema has no
    // fields.
    if (d.IndicePorNombre(n) < 0) d.indices.push_back({n, t.fields.empty() ? "" : t.fields.front().name, 8});
  }
  return d;
}

// The layout of table `r` at version `v` (a version a step stamps, or the
// oldest one).
inline TDisposicion DisposicionEn(const TRutinaTabla& r, const TTableDef& t, int v) {
  TDisposicion d = DisposicionMasAntigua(r, t);
  // At or below the oldest version no step has run yet, so the oldest layout is the answer.
  if (v <= VersionMasAntigua(r)) return d;
  // The routine as it was when `v` was its target: the steps up to v.
  TRutinaTabla hasta = r;
  // A step counts by the version it stamps: `sella` when that is set, otherwise its own version.
  // For v = 5, a step of version 4 that stamps 6 is removed, while one of version 5 without a
  // stamp stays. The removal works on a copy, so the caller's routine is untouched.
  std::erase_if(hasta.pasos, [v](const estructura::TPaso& p) { return (p.sella != 0 ? p.sella : p.version) > v; });
  // Applies the remaining steps to the oldest layout in memory, with v as the target, so no table
  // file is needed. Step zero is still part of the copy. An error in the guessed oldest layout can
  // therefore carry over into each later version.
  return estructura::DisposicionTrasRutina(hasta, d, VersionMasAntigua(r), v);
}

// ---- Differences ------------------------------------------------------------------

// "field X type a vs b", "field X only upgraded" ... compared case-blind,
// field order left aside. Float and currency are the same stored double.
inline std::vector<std::string> Diferencias(const TDisposicion& subida, const TDisposicion& fresca) {
  // The lines come out as upgraded fields, then fields only the fresh table has, then indexes in
  // the same two groups. They are not sorted, whereas DiferenciasAceptadasDe returns a sorted
  // list, so both must be put in the same order before they are compared. Default values and field
  // numbers are not looked at.
  std::vector<std::string> difs;
  // Maps currency to float so that the pair does not count as a type change. The size is then
  // still compared, and the message, when there is one, also shows the mapped type.
  auto familia = [](FT t) { return t == FT::ftCurrency ? FT::ftFloat : t; };
  for (const TCampoDisposicion& c : subida.campos) {
    // Campo gives the position of the field, or a negative number when the fresh layout lacks it;
    // the conversion to an unsigned index below is valid only after that test.
    const int j = fresca.Campo(c.nombre);
    if (j < 0) {
      difs.push_back("field " + c.nombre + " only upgraded");
      continue;
    }
    const TCampoDisposicion& f = fresca.campos[static_cast<std::size_t>(j)];
    if (familia(c.tipo) != familia(f.tipo)) {
      // A type difference hides a size difference, so a field gives at most one line here. A
      // string of 20 against one of 30 gives "field X size 20 vs 30". The wording is what
      // TDiferenciaAceptada entries must repeat exactly, since they are plain text.
      difs.push_back("field " + c.nombre + " type " + engine::FieldTypeName(c.tipo) + " vs " +
                     engine::FieldTypeName(f.tipo));
    } else if (c.tamano != f.tamano) {
      difs.push_back("field " + c.nombre + " size " + std::to_string(c.tamano) + " vs " + std::to_string(f.tamano));
    }
  }
  for (const TCampoDisposicion& f : fresca.campos) {
    // The opposite direction: a field the upgrade failed to create. Fields present on both sides
    // were dealt with above.
    if (subida.Campo(f.nombre) < 0) difs.push_back("field " + f.nombre + " only fresh");
  }
  // Names an index together with its key, for example "(primary)(ANIO)" for the unnamed one or
  // "Orden(A;B)" for a named one.
  auto texto = [](const TIndiceDisposicion& i) {
    return (i.nombre.empty() ? std::string("(primary)") : i.nombre) + "(" + i.campos + ")";
  };
  // Two indexes match when name, key fields in the same order and option bits all agree. A changed
  // key or flag is therefore not reported as a change but as two lines: the old form only upgraded
  // and the new form only fresh. When just the options differ, both lines show the same name and
  // key.
  auto igual = [](const TIndiceDisposicion& a, const TIndiceDisposicion& b) {
    return SameName(a.nombre, b.nombre) && SameName(a.campos, b.campos) && a.opciones == b.opciones;
  };
  for (const TIndiceDisposicion& i : subida.indices) {
    if (std::none_of(fresca.indices.begin(), fresca.indices.end(), [&](const auto& j) { return igual(i, j); }))
      difs.push_back("index " + texto(i) + " only upgraded");
  }
  for (const TIndiceDisposicion& i : fresca.indices) {
    if (std::none_of(subida.indices.begin(), subida.indices.end(), [&](const auto& j) { return igual(i, j); }))
      difs.push_back("index " + texto(i) + " only fresh");
  }
  return difs;
}

// ---- Tables with a layout ---------------------------------------------------------

// The schema definition of a layout at a version (the name, module and
// component of `t`).
inline TTableDef DefinicionDe(const TTableDef& t, const TDisposicion& d, int version) {
  // Does the reverse of DisposicionFresca, so that an old layout can go through the same creation
  // path as a schema table. What a layout does not hold, such as labels and the required flag,
  // stays as a new definition has it.
  TTableDef r;
  r.name = t.name;
  r.database = t.database;
  r.data_module = t.data_module;
  // The table carries a 16-bit version, so the value must lie between 0 and 65535. It is this
  // stamp that makes the new table look like one left at an older version.
  r.version = static_cast<std::uint16_t>(version);
  for (const TCampoDisposicion& c : d.campos) {
    TFieldDef f;
    f.name = c.nombre;
    f.type = TipoEsquema(c.tipo);
    // The schema keeps sizes in eight bits: 250 fits, while 256 would turn into 0.
    f.size = static_cast<std::uint8_t>(c.tamano);
    f.default_value = c.defecto;
    r.fields.push_back(f);
  }
  for (const TIndiceDisposicion& i : d.indices) {
    // Ix takes the name and the ";"-separated key and fills in its own defaults. The three flags
    // are then assigned from the bits, true or false alike, because a default left standing, such
    // as case-blindness, would give the index an option the layout does not have. Compression is
    // left as Ix sets it.
    TIndexDef x = Ix(i.nombre, i.campos);
    x.unique = (i.opciones & estructura::kIndiceUnico) != 0;
    x.descending = (i.opciones & estructura::kIndiceDescendente) != 0;
    x.case_insensitive = (i.opciones & estructura::kIndiceSinMayusculas) != 0;
    // The primary index is told apart by its option bit and not by its empty name, and goes into
    // its own member; the others keep their order in the list.
    if (i.opciones & estructura::kIndicePrimario) {
      r.primary = x;
    } else {
      r.indexes.push_back(x);
    }
  }
  return r;
}

// Replaces table `t` of `carpeta` by an empty one with layout `d` stamped
// `version` (the default session; its password must be known).
inline void CrearTablaEn(const std::string& carpeta, const TTableDef& t, const TDisposicion& d, int version) {
  // The definition is built from layout and version, then turned into creation parameters with the
  // default table password, so later opens need that password in the session.
  engine::TCreateTableParams params = CreateParamsOf(DefinicionDe(t, d, version), kDefaultTablePassword);
  // Lets the creation replace a table of the same name, so a test can put a table back to an old
  // layout in a folder where a complete database was already created. The rows it held are lost.
  params.overwrite = true;
  // No session is named, so the table works through the default one. The folder path itself serves
  // as the database name.
  engine::TEngineTable tabla;
  tabla.SetDatabaseName(carpeta);
  tabla.SetTableName(t.name);
  tabla.CreateTable(params);
}

}  // namespace schema::testing
