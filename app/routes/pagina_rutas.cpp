/*
 * Turns the route tables into rows of text for the lists and answers the questions around them:
 * totals, notes, footer, documents and whether an action may go ahead. The line and sheet lists go
 * through FilasPagina, which runs one query by key and lets a lambda format each record. Most
 * readers serve live and archived data alike by switching the table name. The filter's SQL text
 * and its parameters are built by two separate functions that must stay in step.
 */
#include "app/routes/pagina_rutas.h"

#include <QTime>
#include <cmath>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/lists/descripcion_filtro.h"
#include "app/routes/totales_ruta.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace routes {
namespace {

using calc::Entero;
using calc::Numero;

// The route filter's conditions on HojasRuta (after the vehicle's) and
// their parameters.
std::string CondicionFiltroRutas(const TFiltroRutas& f) {
  // A condition is added only when its field is set, and ParametrosFiltroRutas must test the same
  // fields in the same way, or text and parameters no longer match. With Servicio 4 alone the
  // result is " and Servicio = :fs". The leading " and" means it has to follow an existing Where
  // condition.
  std::string c;
  if (f.Conductor > 0) c += " and Conductor = :fc";
  if (f.Servicio > 0) c += " and Servicio = :fs";
  // Both date limits are inclusive, and a missing one leaves that side open.
  if (f.Desde.isValid()) c += " and Fecha_Sale >= :fd";
  if (f.Hasta.isValid()) c += " and Fecha_Sale <= :fh";
  return c;
}

void ParametrosFiltroRutas(calc::TConsulta& q, const TFiltroRutas& f) {
  if (f.Conductor > 0) q.Param("fc").SetAsInteger(f.Conductor);
  if (f.Servicio > 0) q.Param("fs").SetAsInteger(f.Servicio);
  if (f.Desde.isValid()) q.Param("fd").SetAsDate(calc::DiaMotor(f.Desde));
  if (f.Hasta.isValid()) q.Param("fh").SetAsDate(calc::DiaMotor(f.Hasta));
}

// The rows of a table selected by one key (and the extra conditions), in an
// order, each made by `fila`.
template <typename Fila>
std::vector<TFilaRuta> FilasPagina(const calc::CalcContext& ctx, const std::string& tabla, const char* clave, int valor,
                                   const std::string& orden, Fila&& fila, const TFiltroRutas* filtro = nullptr) {
  std::vector<TFilaRuta> filas;
  // A key of 0 or less stands for no parent record, so the list is empty and no query runs.
  if (valor <= 0) return filas;
  // The table, key and order names are pasted into the SQL text, so they must be valid there; the
  // key's value and the filter's values travel as parameters. The filter's names (fc, fs, fd, fh)
  // must not clash with :c.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbPagina from " + tabla,
                     std::string("Where ") + clave + " = :c" + (filtro ? CondicionFiltroRutas(*filtro) : ""),
                     "Order By " + orden});
  q.Param("c").SetAsInteger(valor);
  if (filtro) ParametrosFiltroRutas(q, *filtro);
  engine::TEngineQuery& r = q.Abrir();
  // Each row keeps its record's CODIGO beside the texts, so a selected row can be led back to its
  // record.
  for (r.First(); !r.Eof(); r.Next()) filas.push_back({Entero(r.FieldByName("CODIGO")), fila(r)});
  return filas;
}

QString NumPagina(const engine::TDataSet& r, const char* campo, int decimales) {
  // A null field gives a blank cell, while a stored 0 is formatted as a number, so the two can be
  // told apart.
  return r.FieldByName(campo).IsNull() ? QString() : common::FormatearNumero(Numero(r.FieldByName(campo)), decimales);
}

QString TextoPagina(const engine::TDataSet& r, const std::string& campo) { return calc::Texto(r.FieldByName(campo)); }

QString FechaPagina(const engine::TDataSet& r, const std::string& campo) {
  return common::TextoFecha(calc::Fecha(r.FieldByName(campo)));
}

}  // namespace

namespace {

// How a sheets' list column shows its field.
enum class TVistaColumnaHoja { Texto, Fecha, Hora, Entero, Importe };

struct TColumnaHoja {
  const char* campo;
  const char* titulo;
  TVistaColumnaHoja vista;
};

using V = TVistaColumnaHoja;
// Titles, field names and cell texts are all drawn from this table, so moving or adding an entry
// changes the three together.
constexpr TColumnaHoja kColumnasPaginaRutas[] = {
    {"S_EXPEDIENTE", "Expediente", V::Texto}, {"S_CONDUCTOR", "Conductor", V::Texto},
    {"S_SERVICIO", "Servicio", V::Texto},     {"FECHA_SALE", "Salida", V::Fecha},
    {"HORA_SALE", "Hora Sale", V::Hora},      {"FECHA_LLEGA", "Llegada", V::Fecha},
    {"HORA_LLEGA", "Hora Llega", V::Hora},    {"S_REMOLQUE", "Remolque", V::Texto},
    {"RECORRIDO", "Recorrido", V::Entero},    {"HORAS_TRAB", "Horas", V::Importe},
    {"INGRESOS", "Ingresos", V::Importe},     {"GASTOS", "Gastos", V::Importe}};
// The history list has 14 columns against 12: it adds KM_INICIO and KM_FIN, and S_REMOLQUE comes
// after RECORRIDO instead of before it. A column position is therefore not valid across the two
// tables.
constexpr TColumnaHoja kColumnasHistoRutas[] = {
    {"S_EXPEDIENTE", "Expediente", V::Texto}, {"S_CONDUCTOR", "Conductor", V::Texto},
    {"S_SERVICIO", "Servicio", V::Texto},     {"FECHA_SALE", "Salida", V::Fecha},
    {"HORA_SALE", "Hora Sale", V::Hora},      {"FECHA_LLEGA", "Llegada", V::Fecha},
    {"HORA_LLEGA", "Hora Llega", V::Hora},    {"KM_INICIO", "Km. Inicio", V::Entero},
    {"KM_FIN", "Km. Fin", V::Entero},         {"RECORRIDO", "Recorrido", V::Entero},
    {"S_REMOLQUE", "Remolque", V::Texto},     {"HORAS_TRAB", "Horas", V::Importe},
    {"INGRESOS", "Ingresos", V::Importe},     {"GASTOS", "Gastos", V::Importe}};

// Calls hacer for each column of the chosen table in order, so whatever lists are made through it
// line up by position.
template <typename Hacer>
QStringList PorColumnaHoja(bool historico, Hacer&& hacer) {
  QStringList l;
  if (historico) {
    for (const TColumnaHoja& c : kColumnasHistoRutas) l << hacer(c);
  } else {
    for (const TColumnaHoja& c : kColumnasPaginaRutas) l << hacer(c);
  }
  return l;
}

// The time of a time field (its day fraction) as "hh:mm"; blank when null.
QString HoraPagina(const engine::TDataSet& r, const char* campo) {
  const engine::TField& f = r.FieldByName(campo);
  if (f.IsNull()) return {};
  const double v = Numero(f);
  // Only the fraction of the day counts; floor removes the day number and keeps the rest positive
  // even for negative values. Rounding matters because a fraction stored in binary may fall just
  // short of its minute, and "hh:mm" would then show the one before. Example: 0.75 gives
  // 64,800,000 ms, shown as 18:00. A fraction that rounds up to a full day wraps to 00:00.
  return QTime(0, 0).addMSecs(static_cast<int>(std::lround((v - std::floor(v)) * 86400000.0))).toString("hh:mm");
}

// "% Aplicado": the rate of the line's tax (TIPO_IMPUESTO); blank when the
// line has none or its tax is no longer in the catalogue.
QString PorcentajeAplicadoPagina(const calc::CalcContext& ctx, const engine::TDataSet& r) {
  // The rate is looked up in the present catalogue, not in the line, so archived lines also show
  // the tax's current rate. It costs one query for each row that has a tax.
  const int tipo = Entero(r.FieldByName("TIPO_IMPUESTO"));
  if (tipo <= 0) return {};
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Impuestos Into Memory DbTasaPagina from Impuestos", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(tipo);
  q.Abrir();
  return q.q().IsEmpty() ? QString() : common::FormatearNumero(Numero(q.Campo("IMPUESTOS")), 2);
}

QString TextoColumnaHoja(const engine::TDataSet& r, const TColumnaHoja& c) {
  // There is no default case, so a compiler can warn when a new view lacks its format; the return
  // after the switch covers values outside the enum.
  switch (c.vista) {
    case V::Texto: return TextoPagina(r, c.campo);
    case V::Fecha: return FechaPagina(r, c.campo);
    case V::Hora: return HoraPagina(r, c.campo);
    case V::Entero: return NumPagina(r, c.campo, 0);
    case V::Importe: return NumPagina(r, c.campo, 2);
  }
  return {};
}

}  // namespace

QStringList TitulosHojas(bool historico) {
  return PorColumnaHoja(historico, [](const TColumnaHoja& c) { return QString::fromUtf8(c.titulo); });
}

QStringList CamposHojas(bool historico) {
  return PorColumnaHoja(historico, [](const TColumnaHoja& c) { return QString::fromLatin1(c.campo); });
}

QStringList TitulosItinerarios() {
  // Matched by position with the list built in FilasItinerarios, 11 entries in each; a column
  // added to one needs the same place in the other.
  return {"Expediente", "Cliente", "Ruta", "Itinerario", "Km. Inicio", "Km. Fin",
          "Recorrido",  "Precio",  "% Aplicado", "Impuestos", "Total"};
}
QStringList TitulosGastos(bool editor) {
  // The editor flag changes only the fifth title; the cell under it in FilasGastos is IMPORTE in
  // both cases.
  return {"Fecha",      "Gasto",     "Cantidad", "Precio", editor ? "Base Imponible" : "Importe",
          "% Aplicado", "Impuestos", "Total",    "Factura"};
}
QStringList TitulosCombus() {
  // The fourth title names two sources because FilasCombus fills that cell from the depot or the
  // pump, depending on the row.
  return {"Fecha", "Combustible", "Propio", "Depósito / Surtidor", "Cantidad", "Precio", "Importe", "Descuento", "Total"};
}

std::vector<TFilaRuta> FilasHojas(const calc::CalcContext& ctx, int vehiculo, const TFiltroRutas& filtro,
                                  const std::string& orden, bool historico) {
  // One filter text serves both tables, which therefore need the same names for Matricula,
  // Conductor, Servicio and Fecha_Sale. orden must name columns of the table chosen.
  return FilasPagina(
      ctx, historico ? "HistoRutas" : "HojasRuta", "Matricula", vehiculo, orden,
      [historico](const engine::TDataSet& r) {
        return PorColumnaHoja(historico, [&r](const TColumnaHoja& c) { return TextoColumnaHoja(r, c); });
      },
      &filtro);
}

engine::TEngineQuery& AbrirHojasRuta(calc::TConsulta& q, int vehiculo, const TFiltroRutas& filtro,
                                     const std::string& orden) {
  // Selects with the same key, filter and order as FilasHojas does for live sheets, so equal
  // arguments walk the sheets as listed. The lines are appended to q, which should arrive without
  // a query of its own, and q must outlive the use of the data set returned. Unlike FilasPagina,
  // the query runs even for vehicle 0.
  q.Linea("Select * Into Memory DbBuscarHojas from HojasRuta")
      .Linea("Where Matricula = :c" + CondicionFiltroRutas(filtro))
      .Linea("Order By " + orden);
  q.Param("c").SetAsInteger(vehiculo);
  ParametrosFiltroRutas(q, filtro);
  return q.Abrir();
}

std::vector<TFilaRuta> FilasItinerarios(const calc::CalcContext& ctx, int ruta, bool historico) {
  // ruta is matched with the lines' Cod_Ruta, so for history the caller passes the sheet's
  // Cod_Ruta, not the Codigo of its HistoRutas row.
  return FilasPagina(ctx, historico ? "HistoItinerariosRuta" : "ItinerariosRuta", "Cod_Ruta", ruta, "Codigo",
                     [&ctx](const engine::TDataSet& r) {
    return QStringList{TextoPagina(r, "S_EXPEDIENTE"),       TextoPagina(r, "S_CLIENTE"),
                       TextoPagina(r, "RUTA"),               TextoPagina(r, "ITINERARIO"),
                       NumPagina(r, "KM_INICIO", 0),         NumPagina(r, "KM_FIN", 0),
                       NumPagina(r, "RECORRIDO_ITI", 0),     NumPagina(r, "PRECIO", 2),
                       PorcentajeAplicadoPagina(ctx, r),     NumPagina(r, "IMPUESTOS_ITI", 2),
                       NumPagina(r, "TOTAL", 2)};
  });
}

std::vector<TFilaRuta> FilasGastos(const calc::CalcContext& ctx, int ruta, bool historico) {
  // Sorted by date, with Codigo settling the order of expenses on the same day.
  return FilasPagina(ctx, historico ? "HistoGastosRuta" : "GastosRuta", "Cod_Ruta", ruta, "Fecha, Codigo",
                     [&ctx](const engine::TDataSet& r) {
    return QStringList{FechaPagina(r, "FECHA"),      TextoPagina(r, "S_GASTO"),
                       NumPagina(r, "CANTIDAD", 2),  NumPagina(r, "PRECIO", 2),
                       NumPagina(r, "IMPORTE", 2),   PorcentajeAplicadoPagina(ctx, r),
                       NumPagina(r, "IMPUESTOS", 2), NumPagina(r, "TOTAL", 2),
                       TextoPagina(r, "FACTURA")};
  });
}

std::vector<TFilaRuta> FilasCombus(const calc::CalcContext& ctx, int ruta, bool historico) {
  return FilasPagina(ctx, historico ? "HistoCombusRuta" : "CombusRuta", "Cod_Ruta", ruta, "Codigo", [](const engine::TDataSet& r) {
    // The slot the row uses.
    int n = 1;
    // The first slot with a positive ORDEN_COMBUS wins, and a row with none falls back to slot 1.
    // With orders 0, 5 and 3 the scan stops at slot 2, so the cells come from FECHA2, IMPORTE2 and
    // so on, and slot 3 is not shown.
    for (int s = 1; s <= 3; ++s) {
      if (Entero(r.FieldByName("ORDEN_COMBUS" + std::to_string(s))) > 0) {
        n = s;
        break;
      }
    }
    const std::string s = std::to_string(n);
    // Only the exact text "SI" counts as own fuel and takes S_DEPOSITO; a blank or any other text
    // takes S_SURTIDOR.
    const bool propio = TextoPagina(r, "S_COMBUS_PROPIO" + s) == QStringLiteral("SI");
    // DESCUENTO_ and TOTAL_ have an underscore before the slot number, the other fields do not.
    // The c_str() pointers belong to temporaries that last until the whole expression ends, which
    // is long enough for NumPagina.
    return QStringList{FechaPagina(r, "FECHA" + s),
                       TextoPagina(r, "S_COMBUSTIBLE" + s),
                       TextoPagina(r, "S_COMBUS_PROPIO" + s),
                       TextoPagina(r, (propio ? "S_DEPOSITO" : "S_SURTIDOR") + s),
                       NumPagina(r, ("CANTIDAD" + s).c_str(), 2),
                       NumPagina(r, ("PRECIO" + s).c_str(), 3),
                       NumPagina(r, ("IMPORTE" + s).c_str(), 2),
                       NumPagina(r, ("DESCUENTO_" + s).c_str(), 2),
                       NumPagina(r, ("TOTAL_" + s).c_str(), 2)};
  });
}

QString TotalRutasVehiculo(const calc::CalcContext& ctx, int vehiculo, const TFiltroRutas& filtro, bool historico) {
  // Stays 0 without a vehicle, so the caller still gets a formatted total line instead of an empty
  // text.
  double total = 0;
  if (vehiculo > 0) {
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {std::string("Select Total Into Memory DbTotalRutas from ") +
                           (historico ? "HistoRutas" : "HojasRuta"),
                       "Where Matricula = :v" + CondicionFiltroRutas(filtro)});
    q.Param("v").SetAsInteger(vehiculo);
    ParametrosFiltroRutas(q, filtro);
    // Added up record by record under the same conditions as FilasHojas: sheets of 40 and 25 give
    // 65, passed on to TextoTotalRuta.
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) total += Numero(q.Campo("TOTAL"));
  }
  return TextoTotalRuta(total);
}

QString NotasLineaRuta(const calc::CalcContext& ctx, const std::string& tabla, int codigo) {
  // An unset code and a code with no record both give an empty text, the same as a line without
  // notes.
  if (codigo <= 0) return {};
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Notas Into Memory DbNotasLinea from " + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  return q.Abrir().IsEmpty() ? QString() : TextoPagina(q.q(), "NOTAS");
}

TPieHojaRuta PieHojaRuta(const calc::CalcContext& ctx, int ruta, bool historico) {
  TPieHojaRuta p;
  // ruta is compared with Codigo here, so for history it is the HistoRutas row's own code, unlike
  // in FilasItinerarios. With no sheet the texts keep their initial state and are not formatted as
  // zeros.
  if (ruta <= 0) return p;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select Operarios, Observaciones, Ingresos, Gastos, Total Into Memory DbPieHoja from ") +
                         (historico ? "HistoRutas" : "HojasRuta"),
                     "Where Codigo = :r"});
  q.Param("r").SetAsInteger(ruta);
  engine::TEngineQuery& r = q.Abrir();
  if (r.IsEmpty()) return p;
  p.operarios = TextoPagina(r, "OPERARIOS");
  p.observaciones = TextoPagina(r, "OBSERVACIONES");
  p.ingresos = common::FormatearNumero(Numero(r.FieldByName("INGRESOS")), 2);
  p.gastos = common::FormatearNumero(Numero(r.FieldByName("GASTOS")), 2);
  p.total = common::FormatearNumero(Numero(r.FieldByName("TOTAL")), 2);
  return p;
}

bool PuedeAnadirHoja(const calc::CalcContext& ctx, int vehiculo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Remolque Into Memory DbRemolqueRuta from Matriculas", "Where Codigo = :v"});
  q.Param("v").SetAsInteger(vehiculo);
  // Only a vehicle found and flagged as a trailer is refused; an unknown code passes. IsEmpty is
  // tested first so that the field is read only when there is a record.
  if (q.Abrir().IsEmpty() || !q.Campo("REMOLQUE").AsBoolean()) return true;
  // The refusal is explained here, so the caller only has to stop on false.
  common::MostrarMensaje(QStringLiteral("Atención"),
                         QStringLiteral("No se puede añadir rutas a un remolque de forma individual,\n"
                                        "debe ir unido a una cabeza tractora"),
                         common::TipoMensaje::Atencion);
  return false;
}

std::pair<QString, QString> DocumentosHoja(const calc::CalcContext& ctx, int ruta, bool historico) {
  if (ruta <= 0) return {};
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select Anverso, Reverso Into Memory DbDocHoja from ") +
                         (historico ? "HistoRutas" : "HojasRuta"),
                     "Where Codigo = :r"});
  q.Param("r").SetAsInteger(ruta);
  if (q.Abrir().IsEmpty()) return {};
  // Trimmed so that a field holding just spaces reads as no document.
  return {calc::Texto(q.Campo("ANVERSO")).trimmed(), calc::Texto(q.Campo("REVERSO")).trimmed()};
}

QString HintFiltroRutas(const calc::CalcContext& ctx, const TFiltroRutas& filtro) {
  // Only the criteria a route filter has are copied; the rest keep their defaults, so the
  // description speaks of these four alone.
  app::lists::TCriteriosDescripcion c;
  c.Conductor = filtro.Conductor;
  c.Servicio = filtro.Servicio;
  c.Desde = filtro.Desde;
  c.Hasta = filtro.Hasta;
  return app::lists::TextoEstadoFiltro(app::lists::DescripcionFiltro(c),
                                       app::lists::NombresEnBase({ctx.sesion, ctx.base}), false, filtro.Activo());
}

bool PuedeAbrirRegistroRuta(const calc::CalcContext& ctx, TListaRuta lista, int modo, int codigo) {
  const auto& d = ctx.estado->Derechos;
  // modo is 1 to create and 2 to modify; any other value is treated as a deletion. The right is
  // checked before the code, so a user without it gets that message even when the list is empty.
  if (!(modo == 1 ? d.fCrear : modo == 2 ? d.fModificar : d.fEliminar)) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx.estado->sUsuario), common::TipoMensaje::Atencion);
    return false;
  }
  // Creating needs no current record, while the other modes need a code above 0.
  if (modo == 1 || codigo > 0) return true;
  struct TTextosLista {
    const char *texto, *editar, *eliminar;
  };
  // Indexed by the value of TListaRuta, so the entries must follow the order of that enum, and a
  // fourth list would need its own entry here.
  static constexpr TTextosLista kTextos[] = {
      {"La base de datos de Rutas está vacía.", "Error al editar Datos de Ruta.", "Error al eliminar Datos de ruta."},
      {"La base de datos de Itinerarios de Ruta está vacía.", "Error al editar Itinerarios de Ruta.",
       "Error al eliminar Itinerarios de Ruta."},
      {"La base de datos de Gastos Ruta está vacía.", "Error al editar Gastos Ruta.", "Error al eliminar Gastos Ruta."},
  };
  const TTextosLista& t = kTextos[static_cast<int>(lista)];
  // Only modes other than 1 get this far, so the title has just two cases: editing for 2, deleting
  // for the rest.
  common::MostrarMensaje(QString::fromUtf8(modo == 2 ? t.editar : t.eliminar), QString::fromUtf8(t.texto),
                         common::TipoMensaje::Error);
  return false;
}

}  // namespace routes
