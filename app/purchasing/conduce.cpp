/*
 * Reads the material lines of one work record and the heading that goes with them. Fuente maps
 * each kind of note to its table and column names, LineasConduce builds the query from that and
 * copies each row, and the totals are added up from the lines already read. CabeceraConduce goes
 * separately from the work record to its vehicle or equipment. Nothing is written to the tables.
 */
#include "app/calc/tipos_importe.h"
#include "app/purchasing/conduce.h"

#include "app/calc/calc_datos.h"
#include "app/warehouse/informe_stock.h"
#include "common/util_sistema.h"

namespace purchasing {
namespace {

// Column names that differ between the material tables; names shared by them are written directly
// in LineasConduce.
struct TFuente {
  const char* tabla;
  const char* clave;
  const char* fecha;
  const char* articulo;
  const char* medida;
};

TFuente Fuente(TTipoConduce tipo) {
  switch (tipo) {
    case TTipoConduce::ManttoV:
      return {"RepuMantto", "Cod_Mantto", "FECHA", "ARTI_REPU", "MEDIDA"};
    case TTipoConduce::AverV:
      return {"RepuAverias", "Cod_Averia", "FECHA", "REPUESTOS", "MEDIDA"};
    case TTipoConduce::RuedasV:
      return {"RepuRuedas", "Cod_Neu", "FECHA", "ARTICULO", "S_MEDIDA_NEU"};
    case TTipoConduce::AcciV:
      return {"RepuAccidentes", "Cod_Accidente", "FECHA", "ARTICULO", "MEDIDA"};
    case TTipoConduce::DotaV:
      // An allotment hangs from the vehicle itself, so here the master code is a vehicle code and
      // not that of a work record. CabeceraConduce relies on the same rule.
      return {"Dotacion", "Matricula", "FECHA_ALTA", "S_HERRAMIENTA", "MEDIDA"};
    case TTipoConduce::ManttoEqui:
      return {"RepuManttoEqui", "Cod_Mantto", "FECHA", "REPUESTOS", "MEDIDA"};
    case TTipoConduce::AverEqui:
      // Leaves the switch for the return below, which also gives the function a result on every
      // path.
      break;
  }
  return {"RepuAveriasEqui", "Cod_Averia", "FECHA", "REPUESTOS", "MEDIDA"};
}

// Uses FindField because the tables don't share all their columns: one the table lacks prints as
// empty text instead of stopping the note.
QString TextoSiHay(const engine::TDataSet& fila, const char* campo) {
  const engine::TField* c = fila.FindField(campo);
  return c == nullptr ? QString() : calc::Texto(*c);
}

TCurrency MonedaSiHay(const engine::TDataSet& fila, const char* campo) {
  const engine::TField* c = fila.FindField(campo);
  return c == nullptr ? 0 : warehouse::LeerMonedaCero(*c);
}

}  // namespace

std::vector<TLineaConduce> LineasConduce(const calc::CalcContext& ctx, TTipoConduce tipo, int maestro,
                                         const QDate& desde, const QDate& hasta) {
  std::vector<TLineaConduce> lineas;
  // Codes below 1 stand for no record, so the query is skipped.
  if (maestro < 1) return lineas;
  const TFuente f = Fuente(tipo);
  QString condicion = QString(" Where %1 = %2").arg(f.clave).arg(maestro);
  // An invalid date leaves its end of the range open, and both ends are inclusive. For ManttoV,
  // record 7 and just a start date, the condition is Cod_Mantto = 7 and FECHA >= that date.
  if (desde.isValid()) condicion += QString(" and %1 >= '%2'").arg(f.fecha, common::FechaSql(desde));
  if (hasta.isValid()) condicion += QString(" and %1 <= '%2'").arg(f.fecha, common::FechaSql(hasta));
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select * Into Memory DbConduce from ") + f.tabla + calc::Ansi(condicion)});
  engine::TEngineQuery& r = q.Abrir();
  // Created once before the loop and used for every line to turn the stored codes into rates.
  const calc::TTasas tasas(ctx);
  for (r.First(); !r.Eof(); r.Next()) {
    TLineaConduce l;
    l.fecha = calc::Fecha(r.FieldByName(f.fecha));
    l.articulo = TextoSiHay(r, f.articulo);
    l.referencia = TextoSiHay(r, "REFERENCIA");
    l.tipo = TextoSiHay(r, "TIPO");
    l.medida = TextoSiHay(r, f.medida);
    l.proveedor = TextoSiHay(r, "S_PROVEEDOR");
    l.matricula = TextoSiHay(r, "S_MATRICULA");
    l.notas = TextoSiHay(r, "NOTAS");
    l.cantidad = MonedaSiHay(r, "CANTIDAD");
    l.precio = MonedaSiHay(r, "PRECIO");
    l.importe = MonedaSiHay(r, "IMPORTE");
    l.descuento = MonedaSiHay(r, "DESCUENTO");
    l.base_imponible = MonedaSiHay(r, "BASE_IMPONIBLE");
    l.impuestos = MonedaSiHay(r, "IMPUESTOS");
    l.total = MonedaSiHay(r, "TOTAL");
    l.tipo_descuento = tasas.Descuento(calc::Entero(r.FieldByName("TIPO_DESCUENTO")));
    l.tipo_impuesto = tasas.Impuesto(calc::Entero(r.FieldByName("TIPO_IMPUESTO")));
    lineas.push_back(l);
  }
  return lineas;
}

namespace {

// A field of the row with that CODIGO (0 / empty when there is none).
QString CampoDeFila(const calc::CalcContext& ctx, const char* tabla, int codigo, const char* campo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select * Into Memory DbFila from ") + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  // A missing row gives empty text, which toInt turns into 0 in CabeceraConduce, so a broken link
  // ends in a lookup for code 0.
  return q.q().IsEmpty() ? QString() : TextoSiHay(q.q(), campo);
}

}  // namespace

TCabeceraConduce CabeceraConduce(const calc::CalcContext& ctx, TTipoConduce tipo, int maestro) {
  if (maestro < 1) return {};
  const bool equipo = tipo == TTipoConduce::ManttoEqui || tipo == TTipoConduce::AverEqui;
  if (equipo) {
    const char* registro = tipo == TTipoConduce::ManttoEqui ? "ManttoEquipos" : "AveriasEqui";
    // COD_EQUIPO means two things: in the work record it is the Codigo of the Equipos1 row, in
    // Equipos1 it is the equipment code that gets printed.
    const int codigo = CampoDeFila(ctx, registro, maestro, "COD_EQUIPO").toInt();
    return {CampoDeFila(ctx, "Equipos1", codigo, "MATRI_EQUI"), CampoDeFila(ctx, "Equipos1", codigo, "COD_EQUIPO")};
  }
  const char* registro = nullptr;
  switch (tipo) {
    case TTipoConduce::ManttoV:
      registro = "Mantenimiento";
      break;
    case TTipoConduce::AverV:
      registro = "Averias";
      break;
    case TTipoConduce::RuedasV:
      registro = "Ruedas";
      break;
    case TTipoConduce::AcciV:
      registro = "Accidentes";
      break;
    default:
      break;
  }
  // With no work table (DotaV) the master is already the vehicle. Otherwise the record's MATRICULA
  // holds the vehicle's code as a number, while MATRICULA in Matriculas is the plate.
  const int vehiculo = registro == nullptr ? maestro : CampoDeFila(ctx, registro, maestro, "MATRICULA").toInt();
  return {CampoDeFila(ctx, "Matriculas", vehiculo, "MATRICULA"), CampoDeFila(ctx, "Matriculas", vehiculo, "COD_UNIDAD")};
}

TCurrency TotalConduce(const std::vector<TLineaConduce>& lineas) { return TotalesMaterial(lineas).total; }

std::vector<TLineaConduce> MaterialesAccidente(const calc::CalcContext& ctx, int accidente) {
  return LineasConduce(ctx, TTipoConduce::AcciV, accidente, {}, {});
}

// Adds the stored amounts without calculating them again. Lines with taxes 18 and 9 and totals 118
// and 59 give 27 and 177; no lines give zeros.
TTotalesMaterial TotalesMaterial(const std::vector<TLineaConduce>& lineas) {
  TTotalesMaterial t;
  for (const TLineaConduce& l : lineas) {
    t.impuestos += l.impuestos;
    t.total += l.total;
  }
  return t;
}

}  // namespace purchasing
