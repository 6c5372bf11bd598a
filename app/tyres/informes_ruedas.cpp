/*
 * Builds two tyre listings, one of the live jobs and one of the history. Each first fills a list
 * table in the workstation's database with one row per job, joining the job to its vehicle's
 * texts, and then describes a report that reads this table and looks up the labour and material
 * lines by job and vehicle. The filling must come before the report, since the two share nothing
 * but that table; the Generar functions keep this order and stop with a message when no row was
 * written. Both listings share the job collector, the common options and the shape of their line
 * sections.
 */
#include "app/tyres/informes_ruedas.h"

#include <QStringList>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/filas_por_vehiculo.h"
#include "app/maintenance/filtro_informe_mantto.h"
#include "app/tyres/posiciones_ruedas.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/report/report.h"

namespace ruedas {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;
using platform::report::Band;
using platform::report::RowView;

namespace {

// Joins the names of the job's positions and skips the blank ones: "A", "" and "B" give "A, B".
// The result is empty when no position has a name.
QString Posiciones(const engine::TDataSet& rueda) {
  QStringList nombres;
  for (int k = 1; k <= kPosiciones; ++k) {
    const QString n = calc::Texto(rueda.FieldByName(CampoPosicion("S_LOCALIZACION_", k))).trimmed();
    if (!n.isEmpty()) nombres << n;
  }
  return nombres.join(QStringLiteral(", "));
}

// A null value comes out as 0, so the columns test isValid first wherever a blank must be told
// from a zero.
double Num(const RowView& v, const char* campo) { return v.Value(QString::fromLatin1(campo)).toDouble(); }

void CabeceraVehiculo(Band& b) {
  const catalogos::TDatoInforme datos[] = {{0, 1, "Código:", "COD_UNIDAD", 25},
                                           {50, 1, "Matrícula:", "S_MATRICULA", 30},
                                           {105, 1, "Marca:", "MARCA", 40},
                                           {165, 1, "Modelo:", "MODELO", 40},
                                           {225, 1, "Tipo:", "TIPO_VEHI", 45}};
  catalogos::AnadirDatos(b, datos, 20, 20);
  b.AddLine({0, 7.5, 277, 7.5});
  // Leaves room below the rule drawn at 7.5.
  b.height = 9;
}

// Prints a live job as bold captions with their values beneath. Captions take 0 to 5 and values 5
// to 10, which the height of 11 contains.
void BandaRueda(Band& d) {
  struct TColumna {
    double x;
    const char* titulo;
    std::function<QString(const RowView&)> valor;
  };
  // Gives back a function that keeps the field name by value, since it runs when the band is
  // printed, after this one has returned. A null figure prints blank instead of 0; the amounts
  // below follow the same rule.
  auto entero = [](const char* campo) {
    return [campo](const RowView& v) {
      return v.Value(QString::fromLatin1(campo)).isValid() ? common::FormatearNumero(Num(v, campo), 0) : QString();
    };
  };
  auto importe = [](const char* campo) {
    return [campo](const RowView& v) {
      return v.Value(QString::fromLatin1(campo)).isValid() ? common::FormatearImporte(Num(v, campo)) : QString();
    };
  };
  const TColumna columnas[] = {
      {0, "FECHA",
       [](const RowView& v) {
         const QDate fecha = v.Value(QStringLiteral("FECHA")).toDate();
         return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
       }},
      {25, "CANTIDAD", entero("CANTIDAD")},
      {50, "KILOMETROS", entero("KILOMETROS")},
      {75, "KM. USO", entero("KM_RUEDA")},
      {100, "HORAS", importe("HORAS")},
      {125, "HORAS USO", importe("HORAS_RUEDA")},
      {150, "FACTURA", [](const RowView& v) { return v.Text("FACTURA"); }},
      {185, "TALLER", [](const RowView& v) { return v.Text("TALLER"); }},
  };
  for (const TColumna& c : columnas) {
    d.AddLabel({c.x, 0, 30, 5}, QString::fromUtf8(c.titulo)).Bold();
    // The last column starts at 185 and takes 90, ending at 275, within the 277 that the vehicle's
    // rule spans; the others take 30.
    d.AddExpression({c.x, 5, c.x >= 185 ? 90.0 : 30.0, 5}, c.valor);
  }
  d.height = 11;
  catalogos::AnadirNotas(d, QStringLiteral("Localización:"), "LOCALIZACION", 0, 28);
  catalogos::AnadirNotas(d, QStringLiteral("Notas:"), "OBSERVACIONES", 0, 28);
}

}  // namespace

namespace {

// A chosen vehicle's texts and counters as its staged jobs carry them.
struct TVehiculoNeu {
  int codigo = 0, km = 0;
  double horas = 0;
  QString empresa, unidad, marca, modelo, matricula, tipo;
};

// The chosen vehicles (each once; one without its code is left out: it
// would take every vehicle's jobs) and, after Leer, the places of their
// jobs in one query over all of them, vehicle by vehicle in the vehicles'
// order, each vehicle's in the query's (the table's) order.
class TTrabajosPorVehiculo {
 public:
  explicit TTrabajosPorVehiculo(const calc::CalcContext& ctx) : q_(ctx, TBase::Principal) {}
  void Vehiculo(TVehiculoNeu v) {
    // Stores the vehicle only when its code is accepted, so that index i here is place i in
    // filas_. For codes 5, 0, 5 and 8 only the first 5 and the 8 are kept, at places 0 and 1.
    // Adding a vehicle without this test would print jobs under the wrong one.
    if (filas_.Elegir(v.codigo)) vehiculos_.push_back(std::move(v));
  }
  // The jobs of `tabla` under `condicion` (a vehicle's alone when only one
  // is chosen).
  void Leer(const std::function<std::string(int)>& condicion, const std::string& tabla) {
    // With no vehicle chosen the query is never opened; Recorrer makes the same test before
    // touching it.
    if (filas_.Vacio()) return;
    q_.Linea("Select * Into Memory DbTabla from " + tabla + condicion(filas_.Unico()));
    // Only the places of the rows are noted, under the job's vehicle code, so the query has to
    // stay open until Recorrer has gone through them.
    for (q_.Abrir(); !q_.q().Eof(); q_.q().Next()) filas_.Anotar(Entero(q_.Campo("MATRICULA")), q_.q());
  }
  // Stands on each job, vehicle by vehicle: `visitar(vehiculo, trabajo)`.
  template <class F>
  void Recorrer(F visitar) {
    if (filas_.Vacio()) return;
    filas_.Recorrer(q_.q(), [&](std::size_t lugar) {
      // The visitor gets the query itself, standing on the job. It must read what it needs during
      // the call and must not move the query or keep the reference.
      visitar(vehiculos_[lugar], static_cast<const engine::TDataSet&>(q_.q()));
    });
  }

 private:
  std::vector<TVehiculoNeu> vehiculos_;
  kit::TFilasPorVehiculo filas_;
  TConsulta q_;
};

// The vehicles of `sql` (their code in `campoCodigo`) with their texts.
void LeerVehiculosNeu(const calc::CalcContext& ctx, const std::string& campoCodigo, const std::string& sql,
                      bool contadores, TTrabajosPorVehiculo& trabajos) {
  // The text passed in starts at "from", and the code's field changes with the table: Codigo in
  // Matriculas, Cod_Matri in HistoMatriculas. Matricula here is the plate text, whereas in the job
  // tables the field of that name holds the vehicle's code.
  TConsulta q1(
      ctx, TBase::Principal,
      {"Select " + campoCodigo + ", S_Empresa, Cod_Unidad, S_Marca, S_Modelo, Matricula, S_TipoVehi" +
       (contadores ? ", Kilometros, Total_Horas" : "") + " Into Memory BdTabla " + sql});
  for (q1.Abrir(); !q1.q().Eof(); q1.q().Next()) {
    const engine::TDataSet& v = q1.q();
    TVehiculoNeu n;
    n.codigo = Entero(v.FieldByName(campoCodigo));
    // The counters are read only if they were selected; otherwise both stay at 0, and the history
    // listing does not use them.
    if (contadores) {
      n.km = Entero(v.FieldByName("KILOMETROS"));
      n.horas = Numero(v.FieldByName("TOTAL_HORAS"));
    }
    n.empresa = calc::Texto(v.FieldByName("S_EMPRESA"));
    n.unidad = calc::Texto(v.FieldByName("COD_UNIDAD"));
    n.marca = calc::Texto(v.FieldByName("S_MARCA"));
    n.modelo = calc::Texto(v.FieldByName("S_MODELO"));
    n.matricula = calc::Texto(v.FieldByName("MATRICULA"));
    n.tipo = calc::Texto(v.FieldByName("S_TIPOVEHI"));
    trabajos.Vehiculo(std::move(n));
  }
}

}  // namespace

// Stages the live jobs: chooses the vehicles, reads their jobs within workshop and dates, and
// writes one row for each. Returns the rows written, 0 when nothing matches.
int LlenarListaNeu(const calc::CalcContext& ctx, const TCriteriosInformeRuedas& c, int vehiculo) {
  calc::TTabla lista(ctx, TBase::Local, "ListaNeu");
  // Emptied before the unit of work opens and before any query, so the rows of an earlier listing
  // are gone whatever happens next.
  lista->EmptyTable();
  const QString vehiculos = kit::CondicionMatriculas(kit::CriteriosInforme(ctx, c.SoloUno, vehiculo));
  TTrabajosPorVehiculo trabajos(ctx);
  LeerVehiculosNeu(ctx, "Codigo", "from Matriculas " + vehiculos.toStdString(), true, trabajos);
  trabajos.Leer(
      [&c](int v) { return mantto::CondicionMantenimientos(v, c.Taller, c.Desde, c.Hasta).toStdString(); },
      "Ruedas ");
  int filas = 0;
  // The rows go in in one transaction of the workstation's database.
  calc::TUnidadTrabajo unidad(ctx, TBase::Local);
  trabajos.Recorrer([&](const TVehiculoNeu& v, const engine::TDataSet& r) {
    lista->Append();
    auto texto = [&](const char* campo, const QString& valor) {
      lista.Campo(campo).SetAsString(calc::Ansi(valor));
    };
    texto("EMPRESA", v.empresa);
    texto("COD_UNIDAD", v.unidad);
    texto("MARCA", v.marca);
    texto("MODELO", v.modelo);
    texto("S_MATRICULA", v.matricula);
    texto("TIPO_VEHI", v.tipo);
    lista.Campo("MATRICULA").SetAsInteger(v.codigo);
    lista.Campo("KM_ACTUAL").SetAsInteger(v.km);
    // A job without a date leaves the field null, which the band prints as blank.
    if (!r.FieldByName("FECHA").IsNull()) lista.Campo("FECHA").Assign(r.FieldByName("FECHA"));
    lista.Campo("CANTIDAD").SetAsInteger(Entero(r.FieldByName("CANTIDAD")));
    texto("OBSERVACIONES", calc::Texto(r.FieldByName("OBSERVACIONES")));
    lista.Campo("KILOMETROS").SetAsInteger(Entero(r.FieldByName("KILOMETROS")));
    lista.Campo("HORAS").SetAsFloat(Numero(r.FieldByName("HORAS")));
    // Use is the vehicle's present counter less the reading at the job: 120000 now and 95000 then
    // give 25000. A vehicle without a counter leaves the field null, so the column prints blank
    // instead of a negative figure; the hours work alike.
    if (v.km > 0) lista.Campo("KM_RUEDA").SetAsInteger(v.km - Entero(r.FieldByName("KILOMETROS")));
    if (v.horas > 0) lista.Campo("HORAS_RUEDA").SetAsFloat(v.horas - Numero(r.FieldByName("HORAS")));
    // The job's code goes in here because the report uses this field as the key to find the job's
    // lines.
    lista.Campo("COD_NEU").SetAsInteger(Entero(r.FieldByName("CODIGO")));
    const QString posiciones = Posiciones(r);
    if (!posiciones.isEmpty()) texto("LOCALIZACION", posiciones);
    texto("TALLER", calc::Texto(r.FieldByName("S_TALLER")));
    texto("FACTURA", calc::Texto(r.FieldByName("FACTURA")));
    lista->Post();
    ++filas;
  });
  // Reached only after the last row has been posted; an exception on the way leaves the function
  // without confirming.
  unidad.Confirmar();
  return filas;
}

namespace {

using TClaseInforme = kit::TColumnaSeccion::TClase;
using TSumaCoste = double kit::TTotalesCoste::*;
// Pointers to the members of the cost totals. A column that names one adds its amount to that
// total; a column without one, such as a price or a rate, is printed but not summed.
constexpr TSumaCoste kImporte = &kit::TTotalesCoste::Importe, kDescuento = &kit::TTotalesCoste::Descuento,
                kBase = &kit::TTotalesCoste::Base, kImpuestos = &kit::TTotalesCoste::Impuestos,
                kTotal = &kit::TTotalesCoste::Total;

// A job's material lines: the article, the tyre size and the supplier, the
// figures, and the line's notes under it.
kit::TSeccionLineas MaterialesInformeRueda() {
  // The widths add up to 264, within the 277 of the page's rule. Widening one column pushes every
  // later one to the right. The field after the columns is the one printed as the line's notes.
  return {QStringLiteral("MATERIALES"),
          {{"MATERIAL", 45, "ARTICULO"},
           {"MEDIDA", 25, "S_MEDIDA_NEU"},
           {"PROVEEDOR", 35, "S_PROVEEDOR"},
           {"CANTIDAD", 15, "CANTIDAD", TClaseInforme::Entero},
           {"PRECIO", 17, "PRECIO", TClaseInforme::Importe},
           {"IMPORTE", 19, "IMPORTE", TClaseInforme::Importe, kImporte},
           {"% DCTO.", 13, "TIPO_DESCUENTO", TClaseInforme::TasaDescuento},
           {"DESCTO.", 18, "DESCUENTO", TClaseInforme::Importe, kDescuento},
           {"BASE IMPONIBLE", 24, "BASE_IMPONIBLE", TClaseInforme::Importe, kBase},
           {"% APLIC.", 13, "TIPO_IMPUESTO", TClaseInforme::TasaImpuesto},
           {"IMPUESTOS", 19, "IMPUESTOS", TClaseInforme::Importe, kImpuestos},
           {"TOTAL", 21, "TOTAL", TClaseInforme::Importe, kTotal}},
          "OBSERVACIONES",
          false};
}

// A history job's material lines, dated, the tyre by its article and size;
// their footer only when their total is not 0.
kit::TSeccionLineas MaterialesInformeHistoRueda() {
  // The widths fix where the summed amounts fall: the first five add up to 108, where IMPORTE
  // starts, and the rest put the others at 147, 169, 216 and 238. These are the positions in
  // kColumnasHisto, so a change of width here has to be repeated there and in the labour columns.
  return {QStringLiteral("MATERIALES EMPLEADOS"),
          {{"FECHA", 20, "FECHA", TClaseInforme::Fecha},
           {"RUEDA", 40, "ARTICULO"},
           {"MEDIDA", 20, "S_MEDIDA_NEU"},
           {"CANTIDD", 12, "CANTIDAD", TClaseInforme::Entero},
           {"PRECIO", 16, "PRECIO", TClaseInforme::Importe},
           {"IMPORTE", 22, "IMPORTE", TClaseInforme::Importe, kImporte},
           {"% DESCTO.", 17, "TIPO_DESCUENTO", TClaseInforme::TasaDescuento},
           {"DESCUENTO", 22, "DESCUENTO", TClaseInforme::Importe, kDescuento},
           {"BASE IMP.", 27, "BASE_IMPONIBLE", TClaseInforme::Importe, kBase},
           {"% APLI.", 20, "TIPO_IMPUESTO", TClaseInforme::TasaImpuesto},
           {"IMPUESTOS", 22, "IMPUESTOS", TClaseInforme::Importe, kImpuestos},
           {"TOTAL", 24, "TOTAL", TClaseInforme::Importe, kTotal}},
          "",
          true};
}

// The history's labour and material columns share the x of their five
// summed amounts, where its footers print labour plus materials.
const std::vector<std::pair<double, double>> kColumnasHisto = {{108, 22}, {147, 22}, {169, 27}, {216, 22}, {238, 24}};

// A history job's labour lines, without their notes.
kit::TSeccionLineas ManoObraInformeHistoRueda() {
  // The first four widths, 20, 50, 18 and 20, again add up to 108, and from IMPORTE on they equal
  // those of the materials. This keeps the amounts of both sections above the joint totals in the
  // footers.
  return {QStringLiteral("MANO DE OBRA"),
          {{"FECHA", 20, "FECHA", TClaseInforme::Fecha},
           {"OPERARIO", 50, "S_OPERARIO"},
           {"HORAS REP.", 18, "HORAS_TRABAJO", TClaseInforme::Importe, &kit::TTotalesCoste::Horas},
           {"PRECIO H.", 20, "PRECIO_HORA", TClaseInforme::Importe},
           {"IMPORTE", 22, "IMPORTE", TClaseInforme::Importe, kImporte},
           {"% DESCTO.", 17, "TIPO_DESCUENTO", TClaseInforme::TasaDescuento},
           {"DESCUENTO", 22, "DESCUENTO", TClaseInforme::Importe, kDescuento},
           {"BASE IMP.", 27, "BASE_IMPONIBLE", TClaseInforme::Importe, kBase},
           {"% APLICADO", 20, "TIPO_IMPUESTO", TClaseInforme::TasaImpuesto},
           {"IMPUESTOS", 22, "IMPUESTOS", TClaseInforme::Importe, kImpuestos},
           {"TOTAL", 24, "TOTAL", TClaseInforme::Importe, kTotal}},
          "",
          false};
}

// What both tyre listings set alike: the title, the staged list, the
// vehicle as each job's owner and as the group, the page heading (the
// catalogue's, with the installation's logo and the user on the right),
// the vehicle's heading and the job's band.
kit::TOpcionesInformeLineas OpcionesListado(const calc::CalcContext& ctx, const QString& titulo,
                                            const char* lista, void (*cabeceraVehiculo)(Band&),
                                            void (*documento)(Band&)) {
  kit::TOpcionesInformeLineas o;
  o.Titulo = titulo;
  o.Lista = lista;
  // Jobs and lines are matched by the vehicle's code, kept in MATRICULA in the list, whereas the
  // groups below go by the plate text in S_MATRICULA.
  o.CampoPropietario = QStringLiteral("MATRICULA");
  o.CampoPropietarioLinea = QStringLiteral("Matricula");
  o.CampoGrupo = QStringLiteral("S_MATRICULA");
  const app::shell::TConfig& config = ctx.Config();
  // The configuration is held by reference and must still exist when the heading is built; the
  // logo and the title are copied into the function.
  o.Cabecera = [&config, logo = catalogos::LogoInstalacion(ctx), titulo](platform::report::Report& r) {
    catalogos::CabeceraCatalogo(r, config, titulo, logo);
    r.PageHeader().AddLabel({177, 0, 100, 6}, config.Usuario).Align(Qt::AlignRight | Qt::AlignVCenter);
  };
  o.CabeceraGrupo = cabeceraVehiculo;
  o.Documento = documento;
  return o;
}

// "No hay datos para generar el informe" when the list is empty.
template <class FInforme>
std::optional<kit::TInformeLineas> SiHayDatos(int filas, FInforme informe) {
  // The report is described only when there are rows, so with an empty list the caller gets the
  // message and no report object.
  if (filas < 1) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para generar el informe"),
                           common::TipoMensaje::Error);
    return std::nullopt;
  }
  return informe();
}

}  // namespace

// Describes the live listing over whatever ListaNeu holds at that moment; it fills nothing itself.
// Call it after LlenarListaNeu with the same context.
kit::TInformeLineas InformeRuedas(const calc::CalcContext& ctx) {
  kit::TOpcionesInformeLineas o =
      OpcionesListado(ctx, QStringLiteral("Listado de Neumáticos"), "ListaNeu", CabeceraVehiculo, BandaRueda);
  // No separate field is named for the lines, unlike in the history listing, where the two sides
  // use different names.
  o.CampoClave = QStringLiteral("COD_NEU");
  o.CampoEmpresa = QStringLiteral("EMPRESA");
  // Company heading and footer go together and follow the configuration here, while the history
  // listing takes them from its criteria.
  o.CabeceraEmpresa = ctx.Config().Empre_Activa;
  o.PieEmpresa = ctx.Config().Empre_Activa;
  o.TablaManoObra = "HorasRepRuedas";
  o.TablaMateriales = "RepuRuedas";
  o.SeccionMateriales = MaterialesInformeRueda();
  o.PieGrupo = {QStringLiteral("Totales vehículo"), QStringLiteral("Total Vehículo:")};
  o.PieGrupo.SoloConTotal = true;
  o.PieEmpresaTextos = {QStringLiteral("Totales Empresa"), QStringLiteral("Total Empresa:")};
  o.PieEmpresaTextos.VacioSinTotal = true;
  o.PieInforme = {QStringLiteral("Totales"), QStringLiteral("Total:")};
  return kit::InformeLineas(ctx, o, QStringLiteral("Orden_Fecha"));
}

std::optional<kit::TInformeLineas> GenerarInformeRuedas(const calc::CalcContext& ctx,
                                                        const TCriteriosInformeRuedas& c, int vehiculo) {
  // The list is filled while the arguments are evaluated, before the check; the report function
  // runs only afterwards, on the finished list.
  return SiHayDatos(LlenarListaNeu(ctx, c, vehiculo), [&] { return InformeRuedas(ctx); });
}

namespace {

// A history job's band: its positions (one a line), the figures and the notes.
void BandaHistoRueda(Band& d) {
  // Captions and fields are paired by index, and the loop below counts to 6: a new column needs an
  // entry in both arrays and a new limit.
  const char* titulos[] = {"FECHA", "KILOMETROS", "KM. USO", "HORAS", "HORAS USO", "TALLER"};
  const char* campos[] = {"FECHA", "KILOMETROS", "KM_RUEDA", "HORAS", "HORAS_RUEDA", "S_TALLER"};
  d.AddLabel({0, 0, 60, 5}, QStringLiteral("LOCALIZACION")).Bold();
  d.AddExpression({0, 5, 60, 5}, [](const RowView& v) {
    QStringList nombres;
    // Does the work of Posiciones again on the printed row, since the history list keeps the
    // position fields separate instead of one joined text.
    for (int k = 1; k <= kPosiciones; ++k) {
      const QString n = v.Text(QString::fromStdString(CampoPosicion("S_LOCALIZACION_", k))).trimmed();
      if (!n.isEmpty()) nombres << n;
    }
    return nombres.join(QStringLiteral(", "));
  });
  for (int i = 0; i < 6; ++i) {
    // Columns start at 65, clear of the positions' 60, and advance by 30: the sixth falls at 215
    // and, with its width of 60, ends at 275.
    const double x = 65 + 30.0 * i;
    const char* campo = campos[i];
    d.AddLabel({x, 0, 30, 5}, QString::fromUtf8(titulos[i])).Bold();
    // The field name is captured by value because the function runs at printing time, when the
    // loop is over.
    d.AddExpression({x, 5, i == 5 ? 60.0 : 30.0, 5}, [campo](const RowView& v) {
      const QString nombre = QString::fromLatin1(campo);
      const QVariant valor = v.Value(nombre);
      // Checked before the formats, so a null date or figure prints blank and not as an invalid
      // date or a 0.
      if (!valor.isValid()) return QString();
      if (nombre == "FECHA") return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
      if (nombre == "S_TALLER") return v.Text(nombre);
      if (nombre == "KILOMETROS" || nombre == "KM_RUEDA") return common::FormatearNumero(valor.toDouble(), 0);
      return common::FormatearImporte(valor.toDouble());
    });
  }
  d.height = 11;
  catalogos::AnadirNotas(d, QStringLiteral("Notas"), "OBSERVACIONES", 0, 28);
}

void CabeceraVehiculoHisto(Band& b) {
  // The vehicle's brand, model and type come from the fields ending in _VEHI, which
  // LlenarListaHistoNeu fills from the archived vehicle.
  const catalogos::TDatoInforme datos[] = {{0, 1, "Código:", "COD_UNIDAD", 25},
                                           {50, 1, "Matrícula:", "S_MATRICULA", 30},
                                           {105, 1, "Marca:", "S_MARCA_VEHI", 40},
                                           {165, 1, "Modelo:", "S_MODELO_VEHI", 40},
                                           {225, 1, "Tipo:", "S_TIPO_VEHI", 45}};
  catalogos::AnadirDatos(b, datos, 20, 20);
  b.AddLine({0, 7.5, 277, 7.5});
  b.height = 9;
}

}  // namespace

// Stages the history jobs as LlenarListaNeu does the live ones, with the vehicles taken from
// HistoMatriculas and the use of the tyres already stored in each job. Returns the rows written.
int LlenarListaHistoNeu(const calc::CalcContext& ctx, const TCriteriosInformeHistoRuedas& c, int codMatri) {
  calc::TTabla lista(ctx, TBase::Local, "ListaHistoNeu");
  lista->EmptyTable();
  std::string vehiculos;
  // Adds a condition with the right joining word. Vehicle 12 and company 3 give " Where Cod_Matri
  // = 12 and Empresa = 3"; with neither, the text stays empty and all archived vehicles are read.
  // The leading space is needed because the text follows the table's name directly.
  auto anadir = [&vehiculos](const std::string& condicion) {
    vehiculos += vehiculos.empty() ? " Where " : " and ";
    vehiculos += condicion;
  };
  if (c.SoloUno && codMatri > 0) anadir("Cod_Matri = " + std::to_string(codMatri));
  if (c.Empresa > 0) anadir("Empresa = " + std::to_string(c.Empresa));
  TTrabajosPorVehiculo trabajos(ctx);
  // No counters are asked for: KM_RUEDA and HORAS_RUEDA come with the job's row, so nothing is
  // worked out here.
  LeerVehiculosNeu(ctx, "Cod_Matri", "from HistoMatriculas" + vehiculos, false, trabajos);
  trabajos.Leer(
      [&c](int v) { return mantto::CondicionMantenimientos(v, c.Taller, c.Desde, c.Hasta).toStdString(); },
      "HistoRuedas ");
  int filas = 0;
  calc::TUnidadTrabajo unidad(ctx, TBase::Local);
  trabajos.Recorrer([&](const TVehiculoNeu& v, const engine::TDataSet& r) {
    lista->Append();
    // Comes before the other assignments, so that the vehicle's values written below replace any
    // the job brought under the same name, MATRICULA among them.
    calc::CopiarCamposIguales(r, lista.t(), {"CODIGO"});
    auto texto = [&](const char* campo, const QString& valor) {
      lista.Campo(campo).SetAsString(calc::Ansi(valor));
    };
    texto("S_EMPRESA", v.empresa);
    texto("COD_UNIDAD", v.unidad);
    texto("S_MARCA_VEHI", v.marca);
    texto("S_MODELO_VEHI", v.modelo);
    texto("S_MATRICULA", v.matricula);
    texto("S_TIPO_VEHI", v.tipo);
    // The vehicle's own code, as its history lines carry it.
    lista.Campo("MATRICULA").SetAsInteger(v.codigo);
    lista->Post();
    ++filas;
  });
  // Confirms all the rows at once, after the last Post.
  unidad.Confirmar();
  return filas;
}

// Describes the history listing over what LlenarListaHistoNeu has staged; `empresas` turns the
// company heading and footer on together.
kit::TInformeLineas InformeHistoRuedas(const calc::CalcContext& ctx, bool empresas) {
  kit::TOpcionesInformeLineas o = OpcionesListado(ctx, QStringLiteral("Histórico de Neumáticos"),
                                                  "ListaHistoNeu", CabeceraVehiculoHisto, BandaHistoRueda);
  // The job's code before it was moved is the key, since its lines still carry it, under the name
  // Cod_Neu. The row's own history code would find none of them.
  o.CampoClave = QStringLiteral("COD_RUEDA");
  o.CampoClaveLinea = QStringLiteral("Cod_Neu");
  o.CampoEmpresa = QStringLiteral("S_EMPRESA");
  o.CabeceraEmpresa = empresas;
  o.PieEmpresa = empresas;
  o.TablaManoObra = "HistoHorRepRuedas";
  o.TablaMateriales = "HistoRepuRuedas";
  o.SeccionManoObra = ManoObraInformeHistoRueda();
  o.SeccionMateriales = MaterialesInformeHistoRueda();
  // The three footers print at the positions of kColumnasHisto, one figure per amount for labour
  // and materials together, in place of the captioned totals of the live listing.
  o.PieGrupo = {QStringLiteral("Totales Vehículo  (Mano de obra + Materiales)"), {}, {}, kColumnasHisto};
  o.PieEmpresaTextos = {QStringLiteral("Totales Empresa  (Mano de obra + Materiales)"), {}, {}, kColumnasHisto};
  o.PieInforme = {QStringLiteral("Totales  (Mano de obra + Materiales)"), {}, {}, kColumnasHisto};
  return kit::InformeLineas(ctx, o, QStringLiteral("Orden_Fecha"));
}

std::optional<kit::TInformeLineas> GenerarInformeHistoRuedas(const calc::CalcContext& ctx,
                                                             const TCriteriosInformeHistoRuedas& c, int codMatri) {
  // Company heading and footer appear only when the criteria name a company; a listing of all
  // companies goes without them.
  return SiHayDatos(LlenarListaHistoNeu(ctx, c, codMatri),
                    [&] { return InformeHistoRuedas(ctx, c.Empresa > 0); });
}

}  // namespace ruedas
