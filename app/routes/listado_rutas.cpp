/*
 * Builds the printed list of route sheets in two stages. First the sheets matching the criteria
 * are gathered vehicle by vehicle into the local table ListaRutas, which serves to sort them. Then
 * they are read back in the chosen order, each with its itinerary, fuel and expense lines, into
 * memory rows and maps keyed by sheet code, and the table is emptied. The report is laid out over
 * that memory: its callbacks refill the line tables for each sheet and keep running totals. The
 * order chosen changes the sorting, the groups, the columns and also which fuel amount counts as
 * expense.
 */
#include "app/routes/listado_rutas.h"

#include <QTime>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/lists/filtros_listas.h"
#include "app/lists/texto_filtro.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace routes {
namespace {

using platform::report::RowView;

// Run before each filling, so rows left from an earlier list cannot mix in, and again once the
// rows have been read or none were found.
void VaciarListaRutas(const calc::CalcContext& ctx) {
  calc::TConsulta q(ctx, calc::TBase::Local, {"Delete from ListaRutas"});
  q.Ejecutar();
}

QString ImporteLista(double v) { return common::FormatearNumero(v, 2); }

struct TLineaItiLista {
  QString cliente, itinerario;
  double km_inicio = 0, km_fin = 0, recorrido = 0, precio = 0, impuestos = 0, total = 0;
};
// One CombusRuta record reduced to a single line, although the record has three numbered slots.
struct TLineaCombusLista {
  QDate fecha;
  double km_anterior = 0, km_actual = 0, cantidad = 0, precio = 0, importe = 0, descuento = 0, total = 0;
  QString deposito, repos_por, combustible, forma_pago;
};
struct TLineaGastoLista {
  QDate fecha;
  QString gasto, factura, forma_pago;
  double cantidad = 0, precio = 0, importe = 0, impuestos = 0, total = 0;
};
// What one sheet prints below its heading. The printed lines and the sums are both taken from
// this, so they cannot disagree.
struct TLineasHojaLista {
  std::vector<TLineaItiLista> itinerarios;
  std::vector<TLineaCombusLista> combustible;
  std::vector<TLineaGastoLista> gastos;
};

// A criterion counts only when above zero. Dates, driver, service, vehicle and company choose
// sheets or narrow lines, but they do not count as line criteria here.
bool HayCriterioDeLinea(const TCriteriosListaRutas& c) {
  return c.itinerario > 0 || c.cliente > 0 || c.combustible > 0 || c.forma_pago > 0 || c.tipo_gasto > 0;
}

// The archived tables carry the live name with a prefix: ItinerariosRuta becomes
// HistoItinerariosRuta.
std::string Tabla(const TCriteriosListaRutas& c, const char* viva) {
  return c.historico ? std::string("Histo") + viva : std::string(viva);
}

// Each row of one kind of a sheet's lines (its live or archived table)
// within the filter `f`, in the order given.
template <typename Fila>
void RecorrerLineas(const calc::CalcContext& ctx, const TCriteriosListaRutas& c, const char* memoria,
                    const char* tabla, const app::lists::TTextoFiltro& f, const char* orden, Fila fila) {
  // The callback gets the query standing on the current row and must copy what it needs, because
  // the next step moves the same query on.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select * Into Memory ") + memoria + " from " + Tabla(c, tabla) + " " +
                         f.Resultado().toStdString(),
                     orden});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) fila(q);
}

// The lines of one sheet within the line criteria. With a line criterion a
// kind is read only when one of its own criteria is set.
TLineasHojaLista LineasHoja(const calc::CalcContext& ctx, const TCriteriosListaRutas& c, int ruta) {
  using app::lists::TTextoFiltro;
  TLineasHojaLista l;
  const bool con_criterio = HayCriterioDeLinea(c);
  // Each kind starts from its own fresh filter on the sheet's code, so conditions added for one
  // kind do not reach another.
  const auto filtro = [ruta] {
    TTextoFiltro f(TTextoFiltro::TUnion::Where);
    f.Clave("Cod_Ruta = ", ruta);
    return f;
  };
  // A sheet carrying one itinerary text has no itinerary lines to list.
  if (!ctx.Config().Itinerario_Ruta && (!con_criterio || c.itinerario > 0 || c.cliente > 0 || c.forma_pago > 0)) {
    TTextoFiltro f = filtro();
    // The date range is not applied to itinerary lines; only fuel and expense lines are narrowed
    // by it.
    f.Clave("Cod_Itinerario = ", c.itinerario).Clave("Cliente = ", c.cliente);
    RecorrerLineas(ctx, c, "BdItiRuta", "ItinerariosRuta", f, "Order By Codigo", [&l](calc::TConsulta& q) {
      // The values are matched to TLineaItiLista by position. Swapping two of the numbers would
      // still compile and would print them under the wrong headings.
      l.itinerarios.push_back({calc::Texto(q.Campo("S_CLIENTE")), calc::Texto(q.Campo("ITINERARIO")),
                               calc::Numero(q.Campo("KM_INICIO")), calc::Numero(q.Campo("KM_FIN")),
                               calc::Numero(q.Campo("RECORRIDO_ITI")), calc::Numero(q.Campo("PRECIO")),
                               calc::Numero(q.Campo("IMPUESTOS_ITI")), calc::Numero(q.Campo("TOTAL"))});
    });
  }
  if (!con_criterio || c.combustible > 0 || c.forma_pago > 0) {
    TTextoFiltro f = filtro();
    // The query tests slot 1 only, for fuel, form of payment and date alike; slots 2 and 3 do not
    // bring a record in by themselves.
    f.Clave("Combustible1 = ", c.combustible)
        .Clave("Forma_Pago1 = ", c.forma_pago)
        .Entre("Fecha1", c.desde, c.hasta);
    RecorrerLineas(ctx, c, "BdCombRuta", "CombusRuta", f, "Order By Codigo", [&l, &c](calc::TConsulta& q) {
      // Builds the numbered field name, such as CANTIDAD2 or TOTAL_2, the same naming that
      // EscribirCombusRuta writes.
      const auto campo = [&q](const char* nombre, int linea) {
        return &q.Campo(QString("%1%2").arg(nombre).arg(linea).toStdString().c_str());
      };
      TLineaCombusLista x;
      // Line 1, then lines 2 and 3 folded over it field by field: line 1
      // ends with the values of the last filled line.
      for (int n = 1; n <= 3; ++n) {
        const QDate fecha = calc::Fecha(*campo("FECHA", n));
        if (fecha.isValid()) x.fecha = fecha;
        // Slot 1 sets the starting value, whatever it is, and a later slot replaces it only when
        // above zero. Quantities 40, 0 and 25 end as 25; 40, 0 and 0 stay 40. Each field folds by
        // itself, so one line can mix values from different slots.
        const auto numero = [&](const char* nombre, double& destino) {
          const double v = calc::Numero(*campo(nombre, n));
          if (n == 1 || v > 0) destino = v;
        };
        numero("KM_ANTERIOR", x.km_anterior);
        numero("KM_ACTUAL", x.km_actual);
        numero("CANTIDAD", x.cantidad);
        numero("PRECIO", x.precio);
        numero("IMPORTE", x.importe);
        numero("DESCUENTO_", x.descuento);
        numero("TOTAL_", x.total);
        // Texts follow the same rule, with an empty text in slot 2 or 3 leaving the earlier one in
        // place.
        const auto texto = [&](const char* nombre, QString& destino) {
          const QString v = calc::Texto(*campo(nombre, n));
          if (n == 1 || !v.isEmpty()) destino = v;
        };
        texto("S_DEPOSITO", x.deposito);
        texto("S_REPOS_POR", x.repos_por);
        texto("S_COMBUSTIBLE", x.combustible);
        texto("S_FORMA_PAGO", x.forma_pago);
      }
      // Gathered by its first line's date, shown by the folded one.
      if ((c.desde.isValid() && x.fecha < c.desde) || (c.hasta.isValid() && x.fecha > c.hasta)) return;
      // For a range covering January, a record with FECHA1 on 30 January and FECHA2 on 2 February
      // passes the query but does not get here, since its folded date is the February one.
      l.combustible.push_back(x);
    });
  }
  if (!con_criterio || c.forma_pago > 0 || c.tipo_gasto > 0) {
    TTextoFiltro f = filtro();
    f.Clave("Forma_Pago = ", c.forma_pago)
        .Clave("Gasto = ", c.tipo_gasto)
        .Entre("Fecha", c.desde, c.hasta);
    // A row per line: equal lines are not merged.
    RecorrerLineas(ctx, c, "DbGasRuta", "GastosRuta", f, "Order By Fecha, Codigo", [&l](calc::TConsulta& q) {
      // Also matched by position: the three texts come before the numbers, as in TLineaGastoLista.
      l.gastos.push_back({calc::Fecha(q.Campo("FECHA")), calc::Texto(q.Campo("S_GASTO")),
                          calc::Texto(q.Campo("FACTURA")), calc::Texto(q.Campo("S_FORMA_PAGO")),
                          calc::Numero(q.Campo("CANTIDAD")), calc::Numero(q.Campo("PRECIO")),
                          calc::Numero(q.Campo("IMPORTE")), calc::Numero(q.Campo("IMPUESTOS")),
                          calc::Numero(q.Campo("TOTAL"))});
    });
  }
  return l;
}

// The fuel cost depends on the order: by vehicle it is the total after discount, in the other
// orders the amount before it. A line of 60.71 with 3.04 discount adds 57.67 or 60.71. Sums are
// therefore comparable only when they were made with the same order.
TSumasHojaLista Sumas(const TCriteriosListaRutas& c, const TLineasHojaLista& l) {
  TSumasHojaLista s;
  for (const TLineaItiLista& i : l.itinerarios) {
    s.ingresos += i.total;
    s.recorrido_iti += i.recorrido;
  }
  for (const TLineaCombusLista& f : l.combustible) {
    s.combustible += c.orden == TOrdenListaRutas::Matricula ? f.total : f.importe;
    // Taken from the folded readings, so a record contributes a single distance even when several
    // of its slots are filled.
    s.recorrido_combus += f.km_actual - f.km_anterior;
  }
  for (const TLineaGastoLista& g : l.gastos) s.gastos_ruta += g.total;
  return s;
}

// Only the vehicle order sorts by company first. That case leaves the switch and shares the final
// return, which also covers a value outside the enumeration.
const char* OrdenLista(TOrdenListaRutas orden) {
  switch (orden) {
    case TOrdenListaRutas::Fecha: return "Order By Fecha_Sale, S_Matricula";
    case TOrdenListaRutas::Conductor: return "Order By S_Conductor, Fecha_Sale";
    case TOrdenListaRutas::Servicio: return "Order By S_Servicio, Fecha_Sale";
    case TOrdenListaRutas::Matricula: break;
  }
  return "Order By S_Empresa, S_Matricula, Fecha_Sale";
}

// Running sums of one level (vehicle, company, report).
struct TAcumuladoLista {
  double ingresos = 0, gastos = 0, recorrido = 0, recorrido_iti = 0, recorrido_combus = 0;
  // The distance comes in separately because it is the difference of the sheet's own readings,
  // while the sums come from its lines.
  void Sumar(const TSumasHojaLista& s, double km) {
    ingresos += s.ingresos;
    gastos += s.Gastos();
    recorrido += km;
    recorrido_iti += s.recorrido_iti;
    recorrido_combus += s.recorrido_combus;
  }
};

}  // namespace

QString TituloListaRutas(TOrdenListaRutas orden) {
  switch (orden) {
    case TOrdenListaRutas::Fecha: return QStringLiteral("Listado de Rutas ordenado por Fecha");
    case TOrdenListaRutas::Conductor: return QStringLiteral("Listado de Rutas ordenado por Conductor");
    case TOrdenListaRutas::Servicio: return QStringLiteral("Listado de Rutas ordenado por Servicio");
    case TOrdenListaRutas::Matricula: break;
  }
  return QStringLiteral("Listado de Rutas ordenado por Matrícula");
}

// Returns how many sheets were added and leaves them in ListaRutas; emptying the table afterwards
// is up to the caller. The line criteria are not looked at, so a sheet is listed even when none of
// its lines match them.
int LlenarListaRutas(const calc::CalcContext& ctx, const TCriteriosListaRutas& c) {
  using app::lists::TTextoFiltro;
  VaciarListaRutas(ctx);
  // The vehicles: the page's current one or all, within the company.
  TTextoFiltro fv(TTextoFiltro::TUnion::Where);
  // An archived vehicle is identified by COD_MATRI, a live one by CODIGO; the same choice is made
  // again when the code is read in the loop below.
  fv.Clave(c.historico ? "Cod_Matri = " : "Codigo = ", c.vehiculo).Clave("Empresa = ", c.empresa);
  // The page's vehicle filter is applied to live vehicles only; an archived list is narrowed by
  // vehicle and company alone.
  if (!c.historico) {
    app::shell::TFiltroVehiculos filtro = c.filtro_vehiculos;
    // The company is already a condition of its own above, taken from the criteria, so it is
    // blanked in the copy to keep the filter's company from being applied as well.
    filtro.Empresa = 0;
    const QString condicion = app::lists::FiltroMatriculas(filtro);
    if (!condicion.isEmpty()) fv.Condicion(condicion);
  }
  calc::TConsulta vehiculos(ctx, calc::TBase::Principal,
                            {std::string("Select * Into Memory DbVehi from ") +
                             (c.historico ? "HistoMatriculas " : "Matriculas ") + fv.Resultado().toStdString()});
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaRutas");
  int n = 0;
  for (vehiculos.Abrir(); !vehiculos.q().Eof(); vehiculos.q().Next()) {
    const int codigo = calc::Entero(vehiculos.Campo(c.historico ? "COD_MATRI" : "CODIGO"));
    // Sheets are looked up by this code, so a vehicle row without a positive one is passed over.
    if (codigo <= 0) continue;
    TTextoFiltro fr(TTextoFiltro::TUnion::Where);
    // The range is tested against the departure date, so a sheet that leaves inside it and arrives
    // after it is still listed.
    fr.Clave("Matricula = ", codigo)
        .Clave("Conductor = ", c.conductor)
        .Clave("Servicio = ", c.servicio)
        .Entre("Fecha_Sale", c.desde, c.hasta);
    calc::TConsulta hojas(ctx, calc::TBase::Principal,
                          {std::string("Select * Into Memory BdHRuta from ") + (c.historico ? "HistoRutas " : "HojasRuta ") +
                           fr.Resultado().toStdString()});
    for (hojas.Abrir(); !hojas.q().Eof(); hojas.q().Next()) {
      lista->Append();
      // Copies the fields both tables share, except CODIGO: the sheet's code goes to COD_RUTA
      // instead, which is what the lines are later looked up by.
      calc::CopiarCamposIguales(hojas.q(), lista.t(), {"CODIGO"});
      lista.Campo("COD_RUTA").SetAsInteger(calc::Entero(hojas.Campo(c.historico ? "COD_RUTA" : "CODIGO")));
      // The vehicle's company as the vehicle has it now.
      lista.Campo("S_EMPRESA").Assign(vehiculos.Campo("S_EMPRESA"));
      lista->Post();
      ++n;
    }
  }
  return n;
}

// Reads the lines from the database on each call and does not touch ListaRutas, so it can be used
// without filling the list first.
TSumasHojaLista SumasHojaLista(const calc::CalcContext& ctx, const TCriteriosListaRutas& c, int ruta) {
  return Sumas(c, LineasHoja(ctx, c, ruta));
}

// With no sheets it shows a message and returns nothing. Otherwise the order of work matters: fill
// the table, read all into memory, empty the table, lay out the report, and prepare it while the
// local data still exists. Much of the layout is callbacks that hold references to these locals,
// so preparation cannot be moved out of this function without moving the data too.
std::optional<platform::report::PreparedReport> GenerarListadoRutas(const calc::CalcContext& ctx,
                                                                     const TCriteriosListaRutas& c) {
  using platform::report::Band;
  using platform::report::MemoryRows;
  if (LlenarListaRutas(ctx, c) < 1) {
    VaciarListaRutas(ctx);
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para imprimir"),
                           common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  const bool por_matricula = c.orden == TOrdenListaRutas::Matricula;
  const bool por_servicio = c.orden == TOrdenListaRutas::Servicio;
  const bool empresas = ctx.Config().Empre_Activa;
  const bool texto_itinerario = ctx.Config().Itinerario_Ruta;
  // Both maps are keyed by the sheet's code, the same value that goes into COD_RUTA, which is how
  // the report callbacks find a sheet's lines and sums.
  std::map<int, TLineasHojaLista> lineas;
  std::map<int, TSumasHojaLista> sumas;
  MemoryRows hojas(QStringList{"COD_RUTA", "S_EMPRESA", "S_MATRICULA", "VEHICULO", "S_CONDUCTOR", "S_SERVICIO",
                               "SALIDA", "LLEGADA", "RECORRIDO", "HORAS", "S_REMOLQUE", "S_EXPEDIENTE", "ITINERARIO",
                               "OPERARIOS", "OBSERVACIONES", "KM"});
  {
    // The enclosing block ends this query before the table it reads from is emptied.
    calc::TConsulta q(ctx, calc::TBase::Local,
                      {"Select * Into Memory DbListaRutas from ListaRutas", OrdenLista(c.orden)});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      const auto t = [&q](const char* campo) { return calc::Texto(q.Campo(campo)); };
      const auto fecha_hora = [&](const char* fecha, const char* hora) {
        // The time is the day fraction of the field.
        const double v = calc::Numero(q.Campo(hora));
        // Only the fraction counts: 0.75 and 45000.75 both give 64,800,000 ms, which is 18:00.
        // Rounding to the millisecond keeps a value stored just under a minute from showing the
        // minute before.
        const QTime h = QTime(0, 0).addMSecs(static_cast<int>(std::lround((v - std::floor(v)) * 86400000.0)));
        // A null time leaves the date alone, and trimming removes the space that would follow it.
        return (common::TextoFecha(calc::Fecha(q.Campo(fecha))) + " " +
                (q.Campo(hora).IsNull() ? QString() : h.toString("hh:mm")))
            .trimmed();
      };
      const int ruta = calc::Entero(q.Campo("COD_RUTA"));
      // Lines are read once per sheet here and reused for the sums and for printing.
      lineas[ruta] = LineasHoja(ctx, c, ruta);
      sumas[ruta] = Sumas(c, lineas[ruta]);
      // The values follow the column names given to hojas, by position. Most are already formatted
      // text; KM stays a number because the detail band adds it up. ITINERARIO is left blank
      // unless sheets carry a single itinerary text, and a blank one suppresses its band further
      // down.
      hojas.AddRow({ruta, t("S_EMPRESA"), t("S_MATRICULA"),
                    t("S_MATRICULA") + "  " + t("COD_UNIDAD") + "  " + t("S_TIPO_VEHI"), t("S_CONDUCTOR"),
                    t("S_SERVICIO"), fecha_hora("FECHA_SALE", "HORA_SALE"), fecha_hora("FECHA_LLEGA", "HORA_LLEGA"),
                    ImporteLista(calc::Numero(q.Campo("RECORRIDO"))), ImporteLista(calc::Numero(q.Campo("HORAS_TRAB"))),
                    t("S_REMOLQUE"), t("S_EXPEDIENTE"), texto_itinerario ? t("ITINERARIO") : QString(),
                    t("OPERARIOS"), t("OBSERVACIONES"),
                    calc::Numero(q.Campo("KM_FIN")) - calc::Numero(q.Campo("KM_INICIO"))});
    }
  }
  // From here on the report works from memory only, so the table can be emptied before anything is
  // laid out.
  VaciarListaRutas(ctx);

  // Running totals of the vehicle (or driver run), the company and the report.
  auto vehiculo_suma = std::make_shared<TAcumuladoLista>();
  // The totals are shared objects because the detail band adds to them while the footers read and
  // clear them, each from its own callback.
  auto empresa_suma = std::make_shared<TAcumuladoLista>();
  auto final_suma = std::make_shared<TAcumuladoLista>();
  platform::report::Report r;
  r.page.orientation = QPageLayout::Landscape;
  const QString titulo = TituloListaRutas(c.orden);
  catalogos::CabeceraCatalogo(r, ctx.Config(), titulo, catalogos::LogoInstalacion(ctx));
  // Clearing the three levels here keeps a further run of the same report from adding to the sums
  // of the one before.
  r.before_print = [vehiculo_suma, empresa_suma, final_suma](platform::report::Report&) {
    *vehiculo_suma = {};
    *empresa_suma = {};
    *final_suma = {};
  };
  const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
  // Common width of the bands; the sheet's columns below wrap when they would pass it.
  const double ancho = 277;

  // The company group is added in every order and even when companies are not in use; its bands
  // are then held back by before_print instead.
  platform::report::Group& empresa = r.AddGroupByField("S_EMPRESA");
  empresa.header.AddExpression({0, 1, ancho, 6}, [](const RowView& f) { return f.Text("S_EMPRESA"); }).Bold();
  empresa.header.height = 8;
  empresa.header.before_print = [empresas](Band&, const RowView&) { return empresas; };
  const auto linea_totales = [](const TAcumuladoLista& a) {
    return "Ingresos: " + ImporteLista(a.ingresos) + "    Gastos: " + ImporteLista(a.gastos);
  };
  empresa.footer.height = 7;
  empresa.footer.AddLabel({0, 1, 60, 5}, "Totales Empresa").Bold();
  // Each footer shows its level's sums and clears them, also when it is left out.
  auto texto_empresa = std::make_shared<QString>();
  // The text goes through a shared string because before_print clears the sums after building it.
  // An expression reading the sums directly would show zeros.
  empresa.footer.AddExpression({60, 1, ancho - 60, 5}, [texto_empresa](const RowView&) { return *texto_empresa; })
      .Align(derecha);
  empresa.footer.before_print = [empresa_suma, texto_empresa, empresas, por_matricula, linea_totales](Band&,
                                                                                                      const RowView&) {
    // In vehicle order a company without income prints no totals, the same rule as for a vehicle
    // below. The decision is taken before the sums are cleared.
    const bool imprime = empresas && (!por_matricula || empresa_suma->ingresos != 0);
    *texto_empresa = linea_totales(*empresa_suma);
    *empresa_suma = {};
    return imprime;
  };
  // This group has only a header. Its sums are not totalled apart; the vehicle footer inside it
  // prints them for each vehicle.
  if (c.orden == TOrdenListaRutas::Conductor || por_servicio) {
    const QString campo = por_servicio ? "S_SERVICIO" : "S_CONDUCTOR";
    const QString etiqueta = por_servicio ? "Servicio: " : "Conductor: ";
    platform::report::Group& g = r.AddGroupByField(campo);
    g.repeat_header = true;
    g.header.height = 7;
    g.header.AddExpression({0, 1, ancho, 5}, [campo, etiqueta](const RowView& f) { return etiqueta + f.Text(campo); })
        .Bold();
  }
  platform::report::Group& vehiculo = r.AddGroupByField("S_MATRICULA");
  vehiculo.repeat_header = true;
  vehiculo.header.AddExpression({0, 1, ancho, 6}, [](const RowView& f) { return "Vehículo: " + f.Text("VEHICULO"); })
      .Bold();
  vehiculo.header.AddLine({0, 7.5, ancho, 7.5});
  vehiculo.header.height = 9;
  vehiculo.footer.height = 7;
  // In driver order the vehicle group sits inside the driver's, so its totals carry the driver's
  // label.
  vehiculo.footer.AddLabel({0, 1, 60, 5}, c.orden == TOrdenListaRutas::Conductor ? "Totales Conductor"
                                                                                  : "Totales Vehículo")
      .Bold();
  auto texto_vehiculo = std::make_shared<QString>();
  vehiculo.footer.AddExpression({60, 1, ancho - 60, 5}, [texto_vehiculo](const RowView&) { return *texto_vehiculo; })
      .Align(derecha);
  vehiculo.footer.before_print = [vehiculo_suma, texto_vehiculo, c, linea_totales](Band&, const RowView&) {
    // The sums are copied and cleared before any return, so a vehicle whose footer is not printed
    // does not pass its amounts on to the next.
    const TAcumuladoLista a = *vehiculo_suma;
    *vehiculo_suma = {};
    if (c.orden == TOrdenListaRutas::Matricula) {
      *texto_vehiculo = linea_totales(a);
      return a.ingresos != 0;  // a vehicle without income prints no totals
    }
    // In service order the distance comes from the itinerary lines and falls back to the fuel
    // readings when those give none: 0 and 320 show 320. In the date and driver orders it is the
    // difference of the sheets' own readings, without decimals.
    const QString recorrido =
        c.orden == TOrdenListaRutas::Servicio
            ? common::FormatearNumero(a.recorrido_iti > 0 ? a.recorrido_iti : a.recorrido_combus, 2)
            : common::FormatearNumero(a.recorrido, 0);
    *texto_vehiculo = "Recorrido: " + recorrido + "    " + linea_totales(a);
    return true;
  };

  // The sheet.
  Band& d = r.Detail();
  d.height = 11;
  // This is the one place where the totals grow: each sheet adds itself to all three levels as it
  // prints. Adding in a line table's callback as well would count it twice.
  d.before_print = [&sumas, vehiculo_suma, empresa_suma, final_suma](Band&, const RowView& f) {
    const TSumasHojaLista& s = sumas[f.Value("COD_RUTA").toInt()];
    const double km = f.Value("KM").toDouble();
    vehiculo_suma->Sumar(s, km);
    empresa_suma->Sumar(s, km);
    final_suma->Sumar(s, km);
    return true;
  };
  struct TColumnaHoja {
    const char* etiqueta;
    const char* campo;
    double ancho;
  };
  // The six fixed columns take 221. By vehicle or date the driver's 56 makes exactly 277, which
  // still fits, and the service's 50 moves to a second row. By driver the service fits, at 271,
  // and by service the driver does, at 277, so those orders need one row. The column already shown
  // in the group header is left out.
  std::vector<TColumnaHoja> columnas = {{"Salida", "SALIDA", 42},      {"Llegada", "LLEGADA", 42},
                                        {"Recorrido", "RECORRIDO", 32}, {"Horas", "HORAS", 25},
                                        {"Remolque", "S_REMOLQUE", 40}, {"Expediente", "S_EXPEDIENTE", 40}};
  if (c.orden != TOrdenListaRutas::Conductor) columnas.insert(columnas.begin(), {"Conductor", "S_CONDUCTOR", 56});
  if (!por_servicio) columnas.push_back({"Servicio", "S_SERVICIO", 50});
  double x = 0, y = 0;
  for (const TColumnaHoja& col : columnas) {
    if (x + col.ancho > ancho) {
      x = 0;
      y += 5;
    }
    // Copied into strings of their own because the callbacks run after this loop has ended.
    const QString etiqueta = col.etiqueta, campo = col.campo;
    d.AddExpression({x, y, col.ancho, 5}, [etiqueta, campo](const RowView& f) {
      return etiqueta + ": " + f.Text(campo);
    });
    x += col.ancho;
  }
  // Replaces the provisional height with the real one: 11 for two rows of columns, 6 for one.
  d.height = y + 6;
  // The sheet's texts, each only when it has one.
  Band* hija = &d;
  for (const auto& [etiqueta, campo] : std::vector<std::pair<QString, QString>>{
           {"Itinerario:", "ITINERARIO"}, {"Conductores / Operarios", "OPERARIOS"}, {"Notas", "OBSERVACIONES"}}) {
    // Each band hangs from the one before it and not from the sheet's band directly, which keeps
    // the texts in the order listed.
    hija = &hija->Child();
    hija->height = 5;
    hija->AddExpression({0, 0, ancho, 5}, [etiqueta, campo](const RowView& f) {
      return etiqueta + " " + f.Text(campo);
    });
    hija->before_print = [campo](Band&, const RowView& f) { return !f.Text(campo).isEmpty(); };
  }

  // Draws either the headings or the data cells of a line table. Both calls use the same widths,
  // so headings and values line up. The first two columns align left and the rest right. For data
  // cells, campos needs at least as many names as cols has columns, in the same order; headings do
  // not use it.
  const auto columnas_tabla = [derecha](Band& b, const std::vector<std::pair<QString, double>>& cols, bool cabecera,
                                        const QStringList& campos) {
    double cx = 5;
    for (size_t i = 0; i < cols.size(); ++i) {
      if (cabecera) {
        b.AddLabel({cx, 0, cols[i].second, 5}, cols[i].first).Bold().Align(i >= 2 ? derecha : Qt::AlignLeft | Qt::AlignVCenter);
      } else {
        const QString campo = campos[static_cast<int>(i)];
        b.AddExpression({cx, 0, cols[i].second, 5}, [campo](const RowView& f) { return f.Text(campo); })
            .Align(i >= 2 ? derecha : Qt::AlignLeft | Qt::AlignVCenter);
      }
      cx += cols[i].second;
    }
    b.height = 5;
  };

  // Itinerary lines.
  MemoryRows iti(QStringList{"CLIENTE", "ITINERARIO", "KM_INICIO", "KM_FIN", "RECORRIDO", "PRECIO", "IMPUESTOS",
                             "TOTAL"});
  // Set by the itinerary table's callback and read by the footers of all three line tables. That
  // table therefore has to be added first, and its callback has to run even for a sheet without
  // itinerary lines, or the later footers would show the previous sheet's sums.
  TSumasHojaLista hoja_actual;
  double impuestos_iti = 0, impuestos_gastos = 0;
  platform::report::SubDetail& s_iti = r.AddSubDetail("ItinerariosRuta", &iti, [&](const RowView& f) {
    iti.Clear();
    const int ruta = f.Value("COD_RUTA").toInt();
    hoja_actual = sumas[ruta];
    // The tax sum is restarted for each sheet, since the footer prints it per sheet.
    impuestos_iti = 0;
    for (const TLineaItiLista& l : lineas[ruta].itinerarios) {
      impuestos_iti += l.impuestos;
      iti.AddRow({l.cliente, l.itinerario, common::FormatearNumero(l.km_inicio, 0),
                  common::FormatearNumero(l.km_fin, 0), common::FormatearNumero(l.recorrido, 0), ImporteLista(l.precio),
                  ImporteLista(l.impuestos), ImporteLista(l.total)});
    }
  });
  const std::vector<std::pair<QString, double>> cols_iti = {
      {"CLIENTE", 55}, {"ITINERARIO", 60}, {"KM. INICIO", 22}, {"KM. FIN", 22},
      {"RECORRIDO", 24}, {"PRECIO", 25}, {"IMPUESTOS", 25}, {"TOTAL", 25}};
  s_iti.header.AddLabel({0, 0, 60, 5}, "ITINERARIOS").Bold();
  s_iti.header.height = 5;
  {
    Band& cab = s_iti.header.Child();
    columnas_tabla(cab, cols_iti, true, {});
  }
  // The data cells take their fields from iti in its own order, so cols_iti must list its headings
  // in that same order.
  columnas_tabla(s_iti.detail, cols_iti, false, iti.FieldNames());
  s_iti.footer.height = 6;
  // The criteria are copied but the sums are taken by reference, so the footer shows their values
  // at the moment it prints. Only the service order puts the distance in front.
  s_iti.footer.AddExpression({60, 0, 198, 5}, [&, c](const RowView&) {
    return QString(c.orden == TOrdenListaRutas::Matricula ? "Totales Ingresos Ruta " : "Totales Itinerario ") +
           (c.orden == TOrdenListaRutas::Servicio ? common::FormatearNumero(hoja_actual.recorrido_iti, 0) + "  "
                                                 : QString()) +
           ImporteLista(impuestos_iti) + "  " + ImporteLista(hoja_actual.ingresos);
  }).Bold().Align(derecha);

  // Fuel lines (each record's last filled line).
  MemoryRows combus(QStringList{"FECHA", "CANTIDAD", "RECORRIDO", "PRECIO", "IMPORTE", "DEPOSITO", "REPOS_POR",
                                "COMBUSTIBLE", "FORMA_PAGO", "DESCUENTO", "TOTAL"});
  double cantidad = 0, importe = 0, descuento = 0, total_combus = 0;
  platform::report::SubDetail& s_comb = r.AddSubDetail("CombusRuta", &combus, [&](const RowView& f) {
    combus.Clear();
    // These four belong to the sheet being printed and are added up again from its lines.
    cantidad = importe = descuento = total_combus = 0;
    for (const TLineaCombusLista& l : lineas[f.Value("COD_RUTA").toInt()].combustible) {
      cantidad += l.cantidad;
      importe += l.importe;
      descuento += l.descuento;
      total_combus += l.total;
      // All eleven fields are filled in every order; which of them appear is decided by the column
      // lists below.
      combus.AddRow({common::TextoFecha(l.fecha), ImporteLista(l.cantidad),
                     common::FormatearNumero(l.km_actual - l.km_anterior, por_servicio ? 2 : 0), ImporteLista(l.precio),
                     ImporteLista(l.importe), l.deposito, l.repos_por, l.combustible, l.forma_pago, ImporteLista(l.descuento),
                     ImporteLista(l.total)});
    }
  });
  // Headings and field names are two lists matched by index, so each column added to one must be
  // added to the other at the same point. The vehicle order drops the distance and ends with
  // discount and total; the other orders show the distance and neither of those.
  std::vector<std::pair<QString, double>> cols_comb = {{"FECHA", 22}, {"CANTIDAD", 22}};
  QStringList campos_comb = {"FECHA", "CANTIDAD"};
  if (!por_matricula) {
    cols_comb.push_back({"RECORRIDO", 22});
    campos_comb << "RECORRIDO";
  }
  for (const auto& [t, w, campo] : std::vector<std::tuple<QString, double, QString>>{
           {"PRECIO", 20, "PRECIO"}, {"IMPORTE", 22, "IMPORTE"}, {"DEPOSITO", 36, "DEPOSITO"},
           {"REPOSTADO POR...", 36, "REPOS_POR"}, {"COMBUSTIBLE", 30, "COMBUSTIBLE"},
           {"FORMA DE PAGO", 30, "FORMA_PAGO"}}) {
    cols_comb.push_back({t, w});
    campos_comb << campo;
  }
  if (por_matricula) {
    cols_comb.push_back({"DESCUENTO", 24});
    cols_comb.push_back({"TOTAL", 24});
    campos_comb << "DESCUENTO" << "TOTAL";
  }
  s_comb.header.AddLabel({0, 0, 60, 5}, "COMBUSTIBLE").Bold();
  s_comb.header.height = 5;
  columnas_tabla(s_comb.header.Child(), cols_comb, true, {});
  columnas_tabla(s_comb.detail, cols_comb, false, campos_comb);
  s_comb.footer.height = 6;
  // The figures follow the columns shown. By vehicle the line ends with the total after discount,
  // which is what Sumas counts in that order; otherwise it shows the amount before discount.
  s_comb.footer.AddExpression({60, 0, 198, 5}, [&, c](const RowView&) {
    switch (c.orden) {
      case TOrdenListaRutas::Matricula:
        return "Totales Gastos " + ImporteLista(cantidad) + "  " + ImporteLista(importe) + "  " + ImporteLista(descuento) + "  " +
               ImporteLista(total_combus);
      case TOrdenListaRutas::Servicio:
        return "Totales Combustible " + ImporteLista(hoja_actual.recorrido_combus) + "  " + ImporteLista(importe);
      default: return "Totales Combustible " + ImporteLista(importe);
    }
  }).Bold().Align(derecha);

  // Expense lines, a row per line.
  MemoryRows gastos(QStringList{"FECHA", "GASTO", "FACTURA", "CANTIDAD", "PRECIO", "IMPORTE", "IMPUESTOS", "TOTAL",
                                "FORMA_PAGO"});
  // Same pattern as the other two tables: empty the rows, restart the tax sum, refill from the
  // sheet's stored lines.
  platform::report::SubDetail& s_gas = r.AddSubDetail("GastosRuta", &gastos, [&](const RowView& f) {
    gastos.Clear();
    impuestos_gastos = 0;
    for (const TLineaGastoLista& l : lineas[f.Value("COD_RUTA").toInt()].gastos) {
      impuestos_gastos += l.impuestos;
      gastos.AddRow({common::TextoFecha(l.fecha), l.gasto, l.factura, ImporteLista(l.cantidad), ImporteLista(l.precio),
                     ImporteLista(l.importe), ImporteLista(l.impuestos), ImporteLista(l.total), l.forma_pago});
    }
  });
  const std::vector<std::pair<QString, double>> cols_gas = {
      {"FECHA", 22}, {"GASTO", 55}, {"FACTURA", 28}, {"CANTIDAD", 22}, {"PRECIO", 24},
      {"IMPORTE", 24}, {"IMPUESTOS", 24}, {"TOTAL", 24}, {"FORMA DE PAGO", 35}};
  s_gas.header.AddLabel({0, 0, 60, 5}, "OTROS GASTOS RUTA").Bold();
  s_gas.header.height = 5;
  columnas_tabla(s_gas.header.Child(), cols_gas, true, {});
  // Uses the field order of gastos, which cols_gas has to match; FORMA_PAGO is last there,
  // although it precedes the numbers in TLineaGastoLista.
  columnas_tabla(s_gas.detail, cols_gas, false, gastos.FieldNames());
  s_gas.footer.height = 6;
  // The tax comes from the callback above, the total from hoja_actual.
  s_gas.footer.AddExpression({60, 0, 198, 5}, [&](const RowView&) {
    return "Totales Gastos Ruta " + ImporteLista(impuestos_gastos) + "  " + ImporteLista(hoja_actual.gastos_ruta);
  }).Bold().Align(derecha);

  Band& resumen = r.Summary();
  resumen.height = 8;
  resumen.AddLabel({0, 2, 60, 5}, "Totales Final").Bold();
  // No footer clears final_suma, so it can be read directly here without a string in between.
  resumen.AddExpression({60, 2, ancho - 60, 5}, [final_suma, linea_totales](const RowView&) {
    return linea_totales(*final_suma);
  }).Bold().Align(derecha);
  // The report keeps the address of hojas, and its callbacks refer to the line tables, maps and
  // sums above. Preparing it now means all of them are used before they go out of scope.
  r.SetSource(&hojas);
  return r.Prepare();
}

}  // namespace routes
