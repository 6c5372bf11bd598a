/*
 * Builds the printed breakdown lists and the work sheet from a staged local table that must be
 * filled beforehand. Each list function describes its layout in a TForma, chooses the table's
 * index and hands both to TConstructor, which notes the staged rows and then lays out bands whose
 * handlers run while the report is prepared. For each row the detail handler points the line
 * sources at that breakdown, the line sections add to shared running sums, and the footers pass
 * those sums up to unit, company and report. The lists return the footers they printed beside the
 * pages.
 */
#include "app/breakdowns/informe_averias.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "app/calc/calc_datos.h"
#include "app/calc/tipos_importe.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/kit/lineas_documentos.h"
#include "app/lists/texto_filtro.h"
#include "app/shell/estado_programa.h"
#include "app/shell/line_money.h"
#include "common/controles_fecha.h"
#include "common/util_sistema.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/binding/ansi_text.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"

namespace averias {

using platform::report::Band;
using platform::report::RowSource;
using platform::report::RowView;
using platform::report::SubDetail;
using kit::TTotalesCoste;
using kit::TTotalesInforme;

namespace {

// The captions in this source are UTF-8, so accented ones such as "Nº PEDIDO" must go through here
// and not through a Latin-1 conversion.
QString QInf(const char* texto) { return QString::fromUtf8(texto); }
QString N2Inf(double v) { return common::FormatearImporte(v); }
// A field without a value converts to 0, so the sums need no separate test for empty amounts.
double NumInf(const RowView& v, const char* campo) { return v.Value(QString::fromLatin1(campo)).toDouble(); }
// ORDEN 2 marks a machine's row in a list that mixes vehicles and machines; Documento then looks
// for its lines in the equipment twin table.
bool EsEquipoInf(const RowView& v) { return v.Value(QStringLiteral("ORDEN")).toInt() == 2; }

// The field a breakdown line table lists a breakdown's lines by, lines of
// one value in the order they were entered; none: all in that order (the
// vehicle's parts lines and the breakdown groups).
const char* OrdenLineasAveria(std::string_view tabla) {
  // "RepExternaEqui" gives FECHA_INI, while "RepuAverias" and "GrupoAveriaRealizada" have no entry
  // and give null. A new line table whose lines should go by date needs an entry here.
  static const std::pair<std::string_view, const char*> kOrden[] = {
      {"HorasRepAver", "FECHA"},        {"RepExterna", "FECHA_INI"},
      {"HistoHorRepAver", "FECHA"},     {"HistoRepuAver", "FECHA"},
      {"HistoRepExterna", "FECHA_INI"}, {"HorRepAverEqui", "FECHA"},
      {"RepuAveriasEqui", "FECHA"},     {"RepExternaEqui", "FECHA_INI"},
      {"HistoHorAverEqui", "FECHA"},    {"HistoRepuAverEqui", "FECHA"},
      {"HistoRepExtEqui", "FECHA_INI"}};
  for (const auto& [nombre, campo] : kOrden) {
    if (nombre == tabla) return campo;
  }
  return nullptr;
}

// A line table of the vehicle rows and its equipment twin: the lines of the
// staged row being printed, limited to its unit, in the table's line order
// (OrdenLineasAveria). Each table is read once for the whole run, for every
// staged row (Anotar), not filtered anew per row.
class TLineasAveria final : public RowSource {
 public:
  // An empty `equipo` means there is no twin table, so a row marked as a machine's gets no lines
  // from this source. The tables are created here, but their lines are not gathered until the
  // first Registro.
  TLineasAveria(const calc::CalcContext& ctx, const std::string& vehiculo, const std::string& equipo) {
    vehiculo_ = std::make_unique<calc::TTabla>(ctx, calc::TBase::Principal, vehiculo);
    orden_[Vehiculos] = OrdenLineasAveria(vehiculo);
    if (!equipo.empty()) {
      equipo_ = std::make_unique<calc::TTabla>(ctx, calc::TBase::Principal, equipo);
      orden_[Equipos] = OrdenLineasAveria(equipo);
    }
  }

  // A list of equipment breakdowns only: every row is a machine's, its
  // code in EQUIPO; `grupo` above 0 limits the rows to that group's.
  void SoloEquipos(int grupo = 0) {
    // Call this before the first Anotar: it changes the field the unit is read from, and rows
    // noted earlier would be filed under the wrong unit. The group limit must likewise be set
    // before LeerLineas builds its condition.
    solo_equipos_ = true;
    grupo_ = grupo;
  }

  // The staged rows whose lines the run prints, before it prints.
  void Anotar(const RowView& r) {
    // The key is the pair of unit and breakdown code, because units of different kinds may share a
    // breakdown code. The set keeps a repeated pair once, and a row without a unit is left out.
    const TDocumento d = Documento(r);
    if (d.lineas == Ninguna || d.unidad <= 0) return;
    documentos_[d.lineas].insert({d.unidad, r.Value(QStringLiteral("COD_AVERIA")).toInt()});
  }

  // Chooses the lines to print for one staged row. The detail band calls it for each row before
  // the line sections walk this source, and the first call also reads the tables.
  void Registro(const RowView& r) {
    LeerLineas();
    for (auto& l : lineas_) {
      if (l) l->Ninguno();
    }
    // With no current table Eof is true at once, so a row without a unit or a line table prints
    // empty sections instead of the lines of the row before it.
    actual_ = nullptr;
    const TDocumento d = Documento(r);
    if (d.lineas == Ninguna || d.unidad <= 0 || !lineas_[d.lineas]) return;
    actual_ = lineas_[d.lineas].get();
    actual_->Documento(d.unidad, r.Value(QStringLiteral("COD_AVERIA")).toInt());
  }

  // Walks of the line tables made.
  int Pasadas() const {
    // The result is 0 until the first Registro, since the line readers do not exist before it.
    int n = 0;
    for (const auto& l : lineas_) n += l ? l->Pasadas() : 0;
    return n;
  }

  QStringList FieldNames() const override { return actual_ ? actual_->FieldNames() : QStringList(); }
  void First() override {
    if (actual_) actual_->First();
  }
  // There is no null test here, unlike in the methods around it: a walk must check Eof first,
  // which is true while no table is current.
  void Next() override { actual_->Next(); }
  bool Eof() const override { return !actual_ || actual_->Eof(); }
  QVariant Value(const QString& field) const override { return actual_ ? actual_->Value(field) : QVariant(); }
  QString Text(const QString& field) const override { return actual_ ? actual_->Text(field) : QString(); }

 private:
  // The first two values index the two-element arrays below. Ninguna lies one past their end, so
  // it must be tested before any of them is indexed, as Anotar and Registro do.
  enum TTablaLineas : std::size_t { Vehiculos = 0, Equipos = 1, Ninguna = 2 };
  struct TDocumento {
    TTablaLineas lineas;
    int unidad;
  };

  // Which table holds a staged row's lines and its unit there.
  TDocumento Documento(const RowView& r) const {
    // In a mixed list, a row with ORDEN 2 and COD_EQUIPO 7 gives {Equipos, 7}, or Ninguna without
    // a twin table. In an equipment list the single table sits in the Vehiculos slot although its
    // rows are machines', and the unit comes from EQUIPO. Any other row takes its MATRICULA.
    const bool equipo = solo_equipos_ || EsEquipoInf(r);
    const TTablaLineas lineas = equipo && !solo_equipos_ ? (equipo_ ? Equipos : Ninguna) : Vehiculos;
    const int unidad = r.Value(solo_equipos_ ? QStringLiteral("EQUIPO")
                               : equipo      ? QStringLiteral("COD_EQUIPO")
                                             : QStringLiteral("MATRICULA"))
                           .toInt();
    return {lineas, unidad};
  }

  // The tables' lines of the staged rows, read on the first row printed.
  void LeerLineas() {
    // The reading happens once, and the noted pairs are moved out in the process, so a row passed
    // to Anotar after this point would find no lines.
    if (leidas_) return;
    leidas_ = true;
    // The condition goes to each table this object holds, so a group limit may be set only on a
    // source whose tables have a Grupo_Averia field. With 0 it stays empty and limits nothing.
    const QString condicion = grupo_ > 0 ? QStringLiteral("Grupo_Averia = %1").arg(grupo_) : QString();
    const bool equipoEnVehiculos = solo_equipos_;
    // The unit field follows the kind of list: Cod_Equipo when the main table holds machines'
    // lines, Matricula otherwise. A null order converts to a null QString, which stands for the
    // order of entry.
    lineas_[Vehiculos] = std::make_unique<kit::TLineasDocumentos>(
        vehiculo_->t(), equipoEnVehiculos ? QStringLiteral("Cod_Equipo") : QStringLiteral("Matricula"),
        QStringLiteral("Cod_Averia"), condicion, QString::fromLatin1(orden_[Vehiculos]));
    lineas_[Vehiculos]->Documentos(std::move(documentos_[Vehiculos]));
    if (equipo_) {
      lineas_[Equipos] = std::make_unique<kit::TLineasDocumentos>(equipo_->t(), QStringLiteral("Cod_Equipo"),
                                                                  QStringLiteral("Cod_Averia"), condicion,
                                                                  QString::fromLatin1(orden_[Equipos]));
      lineas_[Equipos]->Documentos(std::move(documentos_[Equipos]));
    }
  }

  // Declared before lineas_, whose readers were given these tables' datasets: members are
  // destroyed in reverse order, so the readers go first and the tables after them.
  std::unique_ptr<calc::TTabla> vehiculo_, equipo_;
  const char* orden_[2] = {nullptr, nullptr};  // each table's line order (none: as entered)
  std::set<kit::TLineasDocumentos::TClave> documentos_[2];
  std::unique_ptr<kit::TLineasDocumentos> lineas_[2];
  kit::TLineasDocumentos* actual_ = nullptr;
  bool leidas_ = false;
  bool solo_equipos_ = false;
  int grupo_ = 0;
};

using TParte = TTotalesCoste TTotalesInforme::*;
using TSuma = double TTotalesCoste::*;
using TTexto = std::function<QString(const RowView&)>;

// A column of a line section; a summed one adds its field to `suma` of
// `parte` and shows the section's sum under it in the footer.
struct TColumna {
  const char* titulo;  // UTF-8
  double ancho;
  TTexto texto;
  // Chooses the alignment as well: numbers go to the right and texts to the left, for both the
  // column title and the value.
  bool numero = true;
  const char* campo = nullptr;
  // Null means that the column is printed but not summed. When it is set, `campo` and `suma` must
  // be set too, because the section uses them without a test; SumaInf fills in all three.
  TParte parte = nullptr;
  TSuma suma = nullptr;
};

// The function returned keeps the pointer and not a copy of the name, so the field name must
// outlive the report. String literals, as used throughout, do.
TTexto ImporteInf(const char* campo) {
  return [campo](const RowView& v) { return N2Inf(NumInf(v, campo)); };
}
TTexto TextoInf(const char* campo) {
  return [campo](const RowView& v) { return v.Text(QString::fromLatin1(campo)); };
}
// Also part of the grouping key of the equipment lists, so that a date with the same printed text
// falls in the same breakdown group.
QString FechaEntradaInf(const RowView& v) {
  return common::TextoFecha(v.Value(QStringLiteral("FECHAINICIO")).toDate());
}
TTexto FechaDeInf(const char* campo) {
  return [campo](const RowView& v) { return common::TextoFecha(v.Value(QString::fromLatin1(campo)).toDate()); };
}
// The printed text and the summed field come from one name, so the footer adds up the very field
// shown above it. The sum takes the stored values, not the formatted texts.
TColumna SumaInf(const char* titulo, double ancho, const char* campo, TParte parte, TSuma suma) {
  return {titulo, ancho, ImporteInf(campo), true, campo, parte, suma};
}

// An archived machine breakdown's days in the workshop, counted from its
// dates: to its date out, or to today while it has none. A closed one shows
// them with two decimals, an open one as a whole number.
struct TDiasTaller {
  int dias = 0;
  bool abierta = false;
  QString Texto() const { return abierta ? QString::number(dias) : N2Inf(dias); }
};
// A row without an entry date keeps 0 days, whether or not it has a date out. Detalle uses this
// both for the printed cell and for the unit's sum, so the two agree.
TDiasTaller DiasTallerEqui(const RowView& v, const QDate& hoy) {
  const QDate entrada = v.Value(QStringLiteral("FECHAINICIO")).toDate();
  const QDate salida = v.Value(QStringLiteral("FECHAFIN")).toDate();
  TDiasTaller d;
  d.abierta = !salida.isValid();
  if (entrada.isValid()) d.dias = common::DiasEntre(entrada, d.abierta ? hoy : salida);
  return d;
}

// The running values of one run.
struct TAcumulados {
  // Each line adds to Seccion and to Averia. CerrarAveria passes Averia on to Vehiculo, Empresa
  // and Segundo, and the unit's footer adds Vehiculo to Informe. Adding a line's amount directly
  // to a higher level would count it twice.
  TTotalesInforme Seccion, Averia, Vehiculo, Empresa;
  int DiasVehiculo = 0;
  int DiasAveria = 0;  // an equipment list's date group
  double Segundo = 0, Informe = 0;
};

// Hours exist for own labour and for external labour; with 3 and 1.5 the result is 4.5. The two
// materials blocks are not asked for any.
double HorasInf(const TTotalesInforme& t) { return t.ManoObra.Horas + t.ExtManoObra.Horas; }

// The differences between the lists, read by the methods that lay out groups, detail and sections.
// The defaults describe the plain vehicle list in date order, so each list sets only what it
// changes.
struct TForma {
  const char* segundo = nullptr;        // the second group's field
  const char* tituloSegundo = nullptr;  // its header caption (null: not printed)
  const char* pieSegundo = nullptr;     // its footer caption
  bool grupos = true;                   // the breakdown-group list
  bool cabeceraPlana = true;            // "Empresa:" and the plain vehicle heading
  std::vector<std::pair<const char*, const char*>> columnas;  // heading, field
  // The staged list's company and unit fields, the unit footer's caption.
  const char* empresa = "EMPRESA";  // null: no company group
  const char* unidad = "S_MATRICULA";
  const char* pieUnidad = "Total Vehículo:";
  // An equipment list (ListaAveriasEqui): the machine's heading, and a
  // breakdown footer only when its hours or amounts are above 0; its
  // history twin names the machine's texts with "S_".
  bool equipos = false;
  bool equiposHistorico = false;
};

// Each vehicle list prints its columns without the field it is grouped by, since the group's
// heading already shows that value: the list by workshop has no TALLER column, and the one by
// order has no Nº PEDIDO.
TForma FormaInf(TFormaInformeAverias f) {
  using P = std::pair<const char*, const char*>;
  const P pedido{"Nº PEDIDO", "NUM_PEDIDO"}, entrada{"ENTRADA", "FECHAINICIO"}, taller{"TALLER", "S_TALLER"},
      grupo{"GRUPO AVERIA", "S_GRUPO_AVERIAS"}, salida{"SALIDA", "FECHAFIN"}, km{"KILOMETROS", "KILOMETROS"},
      horas{"HORAS", "HORAS"}, factura{"FACTURA", "FACTURA"}, dias{"DIAS TALLER", "DIAS_TALLER"},
      conductor{"CONDUCTOR", "S_CONDUCTOR"};
  TForma r;
  switch (f) {
    case TFormaInformeAverias::Fecha:
      r.columnas = {pedido, entrada, taller, salida, km, horas, factura, dias, conductor};
      return r;
    case TFormaInformeAverias::Taller:
      // The braces give the first six members in their declared order, and the rest return to
      // their defaults (EMPRESA, S_MATRICULA, no equipment). A member inserted among those six
      // would shift these values.
      r = {"S_TALLER", "TALLER:", "Total Taller", false, false, {}};
      r.columnas = {pedido, entrada, grupo, salida, km, horas, factura, dias};
      return r;
    case TFormaInformeAverias::Grupo:
      r = {"S_GRUPO_AVERIAS", "GRUPO AVERIA:", "Total Grupo", false, false, {}};
      r.columnas = {pedido, entrada, taller, salida, km, horas, factura, dias};
      return r;
    case TFormaInformeAverias::Pedido:
      r = {"NUM_PEDIDO", "Nº PEDIDO:", "Total Pedido", false, false, {}};
      r.columnas = {entrada, taller, salida, km, horas, factura, dias};
      return r;
    case TFormaInformeAverias::CodUnidad:
      // The null caption keeps the group's heading from printing; the grouping by unit code and
      // its footer remain.
      r = {"COD_UNIDAD", nullptr, "Total Taller", false, false, {}};
      r.columnas = {taller, entrada, grupo, salida, km, horas, factura, dias};
      return r;
  }
  return r;
}

// A row of captions and figures, each caption `etiqueta` mm wide and its
// figure `valor` mm.
struct TCifra {
  QString caption;
  std::function<QString()> valor;
};
// Each figure takes 30 + 22 + 3 = 55 mm by default, so a row of five ends at 272 mm, within the
// 277 mm of the page's bands; a sixth would not fit. The values are functions, called while the
// band prints, so they show the sums of that moment.
void CifrasInf(Band& b, double y, std::span<const TCifra> cifras, double etiqueta = 30, double valor = 22) {
  double x = 0;
  for (const TCifra& c : cifras) {
    b.AddLabel({x, y, etiqueta, 5}, c.caption).Bold().PointSize(7);
    b.AddExpression({x + etiqueta, y, valor, 5}, [f = c.valor](const RowView&) { return f(); })
        .PointSize(7)
        .Align(Qt::AlignRight | Qt::AlignVCenter);
    x += etiqueta + valor + 3;
  }
}

// Lays out one list and keeps its running values. The band handlers capture `this` and refer to
// members, so the object must stay in place until the report has been prepared; Imprimir does both
// within one call.
class TConstructor {
 public:
  // A vehicle list over the live tables may also carry machines' rows, so each line table comes
  // with its twin; the history has none. The live breakdown groups use one table for both kinds,
  // told apart by its unit field.
  TConstructor(const calc::CalcContext& ctx, bool historico)
      : ctx_(ctx),
        historico_(historico),
        manoObra_(ctx, historico ? "HistoHorRepAver" : "HorasRepAver", historico ? "" : "HorRepAverEqui"),
        materiales_(ctx, historico ? "HistoRepuAver" : "RepuAverias", historico ? "" : "RepuAveriasEqui"),
        externos_(ctx, historico ? "HistoRepExterna" : "RepExterna", historico ? "" : "RepExternaEqui"),
        grupos_(ctx, historico ? "HistoGrupAverReali" : "GrupoAveriaRealizada",
                historico ? "" : "GrupoAveriaRealizada") {}
  // An equipment list over the live or the history line tables; `grupo`
  // above 0: only that group's rows under "GRUPOS DE AVERIA".
  TConstructor(const calc::CalcContext& ctx, bool historico, int grupo)
      : ctx_(ctx),
        historico_(false),
        manoObra_(ctx, historico ? "HistoHorAverEqui" : "HorRepAverEqui", ""),
        materiales_(ctx, historico ? "HistoRepuAverEqui" : "RepuAveriasEqui", ""),
        externos_(ctx, historico ? "HistoRepExtEqui" : "RepExternaEqui", ""),
        grupos_(ctx, historico ? "HistoGrupAverReali" : "GrupoAveriaRealizada", "") {
    // historico_ stays false in this constructor, also over the history tables: it drives the
    // extra group text band of the vehicle history, while the archived machines are recognised by
    // equiposHistorico in the form.
    for (TLineasAveria* l : {&manoObra_, &materiales_, &externos_}) l->SoloEquipos();
    // The group limit goes to the groups source alone; labour, parts and external work print all
    // the lines of the breakdown.
    grupos_.SoloEquipos(grupo);
  }

  // Runs in a fixed order: the staged rows are noted, the bands are laid out, and Prepare runs the
  // handlers that read the lines, add the sums and note the footers. The result is taken from
  // pies_ after that, when it is complete.
  TInformeAverias Imprimir(engine::TEngineTable& lista, const TForma& forma, const QString& titulo) {
    platform::binding::TDataSetRows filas(lista);
    // The staged rows whose lines print, so each line table is read once.
    for (filas.First(); !filas.Eof(); filas.Next()) {
      for (TLineasAveria* l : {&manoObra_, &materiales_, &externos_, &grupos_}) l->Anotar(filas);
    }
    platform::report::Report r;
    r.title = forma.equipos ? titulo : QInf("Listado de Averías");
    r.page.orientation = QPageLayout::Landscape;
    // The report keeps a pointer to a local row source and a local image may be in use too, which
    // is why Prepare must run before this function returns.
    r.SetSource(&filas);
    r.SetPrintTime(ctx_.estado->Reloj.Ahora());
    const QImage logo = catalogos::LogoInstalacion(ctx_);
    catalogos::CabeceraCatalogo(r, ctx_.Config(), titulo, logo);
    // The user's name ends at 177 + 100 = 277 mm, the right edge of the lines and columns of this
    // landscape report.
    r.PageHeader().AddLabel({177, 0, 100, 6}, ctx_.Config().Usuario).Align(Qt::AlignRight | Qt::AlignVCenter);

    Grupos(r, forma);
    Detalle(r.Detail(), forma);
    Secciones(r, forma);

    r.Summary().AddLabel({180, 1, 40, 6}, QInf("Importe Total:")).Bold();
    // The total is read when the summary prints, after the unit footers have added their amounts
    // to it; read during the layout it would still be 0.
    r.Summary().AddExpression({220, 1, 30, 6}, [this](const RowView&) { return N2Inf(a_.Informe); })
        .Bold()
        .Align(Qt::AlignRight | Qt::AlignVCenter);
    r.Summary().height = 8;
    r.Summary().before_print = [this](Band&, const RowView&) {
      Pie(TPieAverias::TNivel::Informe, QString(), {}, 0, 0, a_.Informe);
      return true;
    };
    r.PageFooter().AddSystemData({0, 0, 90, 5}, platform::report::SystemField::ReportTitle);
    r.PageFooter().AddSystemData({110, 0, 57, 5}, platform::report::SystemField::PageNumber, QInf("Pág. %1"))
        .Align(Qt::AlignCenter);
    r.PageFooter().AddSystemData({187, 0, 90, 5}, platform::report::SystemField::DateTime)
        .Align(Qt::AlignRight | Qt::AlignVCenter);
    // Each preparation starts from zero sums and an empty footer list, so values from an earlier
    // one cannot be added in.
    r.before_print = [this](platform::report::Report&) {
      a_ = {};
      pies_.clear();
    };
    TInformeAverias informe;
    informe.Paginas = r.Prepare();
    informe.Pies = std::move(pies_);
    return informe;
  }

 private:
  // Keeps a printed footer's figures for the caller. The handlers call it just before returning
  // true, so a footer that is held back leaves no entry.
  void Pie(TPieAverias::TNivel nivel, QString clave, const TTotalesInforme& t, int dias, double horas,
           double importe) {
    pies_.push_back({nivel, std::move(clave), t, dias, horas, importe});
  }

  // The money footers: days, hours, the four amounts and the overall one.
  void PieImportes(Band& b, const QString& total, const TTotalesInforme& t, const int* dias, bool horas) {
    // The figures refer to `t` and `dias` themselves and read them when the band prints. Pass
    // members of this object, such as the memo values; a local of the caller would be gone by
    // then.
    std::vector<TCifra> fila1, fila2;
    if (dias != nullptr) fila1.push_back({QInf("Total Días Taller"), [dias] { return QString::number(*dias); }});
    if (horas) fila1.push_back({QInf("Total Horas"), [&t] { return N2Inf(HorasInf(t)); }});
    fila1.push_back({QInf("Total Mano de Obra"), [&t] { return N2Inf(t.ManoObra.Total); }});
    fila1.push_back({QInf("Total Materiales"), [&t] { return N2Inf(t.Materiales.Total); }});
    fila2.push_back({QInf("Total M.O. Rep. Ext."), [&t] { return N2Inf(t.ExtManoObra.Total); }});
    fila2.push_back({QInf("Total Mat. Rep. Ext."), [&t] { return N2Inf(t.ExtMateriales.Total); }});
    fila2.push_back({total, [&t] { return N2Inf(t.Total()); }});
    // The rows are 5 mm high and start at 1 and 6 mm, under the line at 0.5 mm, which leaves a
    // margin of 1 mm in the band's 12 mm.
    CifrasInf(b, 1, fila1);
    CifrasInf(b, 6, fila2);
    b.AddLine({0, 0.5, 277, 0.5});
    b.height = 12;
  }

  // The machines' footers: every amount of each of the four blocks on its
  // own row (the company level says "Base Impo. M. Obra" and "Base Impon.
  // Materiales", the other two the reverse spellings); the history's keeps
  // amount, taxes and total, the external work's two blocks added together.
  enum class TNivelPieEqui { Averia, Equipo, Empresa };
  void PieImportesEqui(Band& b, const QString& total, const TTotalesInforme& t, const int* dias, TNivelPieEqui nivel,
                       bool historico) {
    using C = TTotalesCoste;
    // The company level has no row of hours and days, which belong to single machines and
    // breakdowns, and it uses its own wording for two of the captions.
    const bool empresa = nivel == TNivelPieEqui::Empresa;
    std::vector<std::vector<TCifra>> filas;
    const auto cifra = [](const char* texto, std::function<double()> valor) {
      return TCifra{QInf(texto), [valor = std::move(valor)] { return N2Inf(valor()); }};
    };
    // Returns a reader for one amount of one block, for example the Total of Materiales. The
    // member pointers are copied, but `t` is read through its reference at print time, so it must
    // be one of the memo members.
    const auto de = [&t](C TTotalesInforme::*bloque, double C::*campo) {
      return [&t, bloque, campo] { return (t.*bloque).*campo; };
    };
    if (!empresa) {
      std::vector<TCifra> horas;
      if (dias != nullptr) {
        // The archive prints its days with two decimals, as its closed rows do, and the live lists
        // as a whole number.
        horas.push_back({QInf("Total Días Taller"),
                         [dias, historico] { return historico ? N2Inf(*dias) : QString::number(*dias); }});
      }
      horas.push_back(cifra(historico ? "Horas Trabajo" : "Horas Taller", de(&TTotalesInforme::ManoObra, &C::Horas)));
      horas.push_back(cifra("Horas Taller Ext.", de(&TTotalesInforme::ExtManoObra, &C::Horas)));
      // The archive leaves out the joint hours and keeps the two separate figures.
      if (!historico) horas.push_back(cifra("Total Horas", [&t] { return HorasInf(t); }));
      filas.push_back(std::move(horas));
    }
    struct TBloque {
      C TTotalesInforme::*bloque;
      const char *importe, *descuento, *base, *impuestos, *total;
    };
    const TBloque bloques[] = {
        {&TTotalesInforme::ManoObra, "Importe M. Obra", "Descuento M. Obra",
         empresa ? "Base Impo. M. Obra" : "Base Impon.  M. Obra", "Impuestos M. Obra", "Total Mano de Obra"},
        {&TTotalesInforme::Materiales, "Importe Materiales", "Descuento Materiales",
         empresa ? "Base Impon. Materiales" : "Base Impo. Materiales", "Impuestos Materiales", "Total Materiales"},
        {&TTotalesInforme::ExtManoObra, "Importe M.O. Rep. Ext.", "Descuento M.O. Rep. Ext.",
         "Base Impo. M.O. Rep. Ext.", "Impuestos M.O. Rep. Ext.", "Total M.O. Rep. Ext."},
        {&TTotalesInforme::ExtMateriales, "Importe Mat. Rep. Ext.", "Descuento Mat. Rep. Ext.",
         "Base Impo. Mat. Rep. Ext.", "Impuestos Mat. Rep. Ext.", "Total Mat. Rep. Ext."}};
    // The archive takes the first two blocks, own labour and materials, and gets the external pair
    // as one merged row below. The order of `bloques` therefore matters: the two external blocks
    // must stay last.
    const int bloques_mostrados = historico ? 2 : 4;
    for (int i = 0; i < bloques_mostrados; ++i) {
      const TBloque& k = bloques[i];
      std::vector<TCifra> fila{cifra(k.importe, de(k.bloque, &C::Importe))};
      if (!historico) {
        fila.push_back(cifra(k.descuento, de(k.bloque, &C::Descuento)));
        fila.push_back(cifra(k.base, de(k.bloque, &C::Base)));
      }
      fila.push_back(cifra(k.impuestos, de(k.bloque, &C::Impuestos)));
      fila.push_back(cifra(k.total, de(k.bloque, &C::Total)));
      filas.push_back(std::move(fila));
    }
    if (historico) {
      // Adds the same amount of both external blocks: 80 of labour and 20 of materials print as
      // one figure of 100.
      const auto ext = [&t](double C::*campo) {
        return [&t, campo] { return t.ExtManoObra.*campo + t.ExtMateriales.*campo; };
      };
      filas.push_back({cifra("Importe Taller Ext.", ext(&C::Importe)), cifra("Impuestos Taller Ext.", ext(&C::Impuestos)),
                       cifra("Total Taller Ext.", ext(&C::Total))});
    }
    filas.push_back({{total, [&t] { return N2Inf(t.Total()); }}});
    // Each row moves y down 5 mm. A live machine's footer has hours, four blocks and the total,
    // six rows, so y goes from 1 to 31 and the band is 32 mm high; an archived machine's has five
    // rows and is 27 mm high.
    double y = 1;
    for (const std::vector<TCifra>& fila : filas) {
      CifrasInf(b, y, fila);
      y += 5;
    }
    b.AddLine({0, 0.5, 277, 0.5});
    b.height = y + 1;
  }

  // The groups are added from the outside in: company, then the optional second group, the unit
  // and the breakdown. The order of these calls is the nesting, and the sums rely on it, since an
  // inner footer must hand on its values before the outer one reads them.
  void Grupos(platform::report::Report& r, const TForma& forma) {
    if (forma.empresa != nullptr) GrupoEmpresa(r, forma);
    GruposUnidad(r, forma);
  }

  void GrupoEmpresa(platform::report::Report& r, const TForma& forma) {
    const QString campoEmpresa = QString::fromLatin1(forma.empresa);
    platform::report::Group& empresa = r.AddGroupByField(campoEmpresa);
    // The lambda outlives the call that builds it, so the field name and the flag are copied into
    // it instead of being read from the form later.
    empresa.header.AddExpression({0, 0, 200, 7}, [plana = forma.cabeceraPlana, campoEmpresa](const RowView& v) {
                     return (plana ? QInf("Empresa: ") : QString()) + v.Text(campoEmpresa);
                   })
        .Bold()
        .PointSize(12);
    empresa.header.height = 8;
    // The company's sums start again with its heading, before any of its breakdowns is added.
    empresa.header.before_print = [this](Band&, const RowView&) {
      a_.Empresa = {};
      return true;
    };
    if (forma.equipos)
      PieImportesEqui(empresa.footer, QInf("Total Empresa:"), memoEmpresa_, nullptr, TNivelPieEqui::Empresa,
                      forma.equiposHistorico);
    else
      PieImportes(empresa.footer, QInf("Total Empresa:"), memoEmpresa_, nullptr, false);
    // The sum is copied and cleared before the zero test, so that a company without a footer also
    // leaves nothing to the next one. The printed figures read memoEmpresa_, which is set only
    // when the band is going to print.
    empresa.footer.before_print = [this, campoEmpresa](Band&, const RowView& v) {
      const TTotalesInforme t = a_.Empresa;
      a_.Empresa = {};
      if (t.Total() == 0) return false;
      memoEmpresa_ = t;
      Pie(TPieAverias::TNivel::Empresa, v.Text(campoEmpresa), t, 0, 0, t.Total());
      return true;
    };
  }

  void GruposUnidad(platform::report::Report& r, const TForma& forma) {
    // The second group.
    if (forma.segundo != nullptr) {
      const QString campo = QString::fromLatin1(forma.segundo);
      platform::report::Group& segundo = r.AddGroupByField(campo);
      if (forma.tituloSegundo != nullptr) {
        segundo.header.AddLabel({0, 0, 30, 6}, QInf(forma.tituloSegundo)).Bold();
        segundo.header.AddDataText({30, 0, 200, 6}, campo).Bold();
        segundo.header.height = 7;
      }
      // The sum is reset also when the form has no caption: the handler runs, sets it to 0, and
      // then returns false to hold the heading back.
      segundo.header.before_print = [this, imprime = forma.tituloSegundo != nullptr](Band&, const RowView&) {
        a_.Segundo = 0;
        return imprime;
      };
      segundo.repeat_header = true;
      segundo.footer.AddLabel({180, 0, 40, 6}, QInf(forma.pieSegundo)).Bold();
      // Reads the memo and not the running sum, which the footer's handler has already cleared
      // when this expression is evaluated.
      segundo.footer.AddExpression({220, 0, 30, 6}, [this](const RowView&) { return N2Inf(memoSegundo_); })
          .Bold()
          .Align(Qt::AlignRight | Qt::AlignVCenter);
      segundo.footer.height = 7;
      // This footer prints also for a sum of 0, unlike those of the company and the unit. Its
      // entry for the caller carries the single amount, with an empty set of totals.
      segundo.footer.before_print = [this, campo](Band&, const RowView& v) {
        memoSegundo_ = a_.Segundo;
        a_.Segundo = 0;
        Pie(TPieAverias::TNivel::Segundo, v.Text(campo), {}, 0, 0, memoSegundo_);
        return true;
      };
    }

    // Vehicle (or equipment).
    const QString campoUnidad = QString::fromLatin1(forma.unidad);
    platform::report::Group& vehiculo = r.AddGroupByField(campoUnidad);
    Band& cv = vehiculo.header;
    if (forma.equipos) {
      const bool h = forma.equiposHistorico;
      const catalogos::TDatoInforme datos[] = {{0, 1, "Matrícula", h ? "S_MATRI_EQUI" : "MATRI_EQUI", 0},
                                               {60, 1, "Código", h ? "S_COD_EQUI" : "COD_EQUI", 0},
                                               {110, 1, "Marca", h ? "S_MARCA_EQUI" : "MARCA_EQUI", 0},
                                               {160, 1, "Modelo", h ? "S_MODELO_EQUI" : "MODELO_EQUI", 0},
                                               {210, 1, "Equipo", "S_EQUIPO", 0}};
      catalogos::AnadirDatos(cv, datos, 17, 40);
    } else {
    cv.AddLabel({0, 1, 15, 5}, QInf("Código:")).Bold();
    cv.AddDataText({15, 1, 25, 5}, QStringLiteral("COD_UNIDAD"));
    cv.AddLabel({42, 1, 20, 5}, QInf("Matrícula:")).Bold();
    cv.AddDataText({62, 1, 30, 5}, QStringLiteral("S_MATRICULA"));
    cv.AddLabel({94, 1, 10, 5}, QInf("Tipo:")).Bold();
    cv.AddDataText({104, 1, 45, 5}, QStringLiteral("TIPO_VEHI"));
    // With the driver shown, x moves from 150 to 212 and the service text gets 277 - 212 - 16 = 49
    // mm. In the plain heading the service stays at 150 and its text has 111 mm.
    double x = 150;
    if (!forma.cabeceraPlana) {
      cv.AddLabel({x, 1, 20, 5}, QInf("Conductor")).Bold();
      cv.AddDataText({x + 20, 1, 40, 5}, QStringLiteral("S_CONDUCTOR"));
      x += 62;
    }
    cv.AddLabel({x, 1, 16, 5}, QInf("Servicio")).Bold();
    cv.AddDataText({x + 16, 1, 277 - x - 16, 5}, QStringLiteral("S_SERVICIO"));
    }
    cv.AddLine({0, 6.5, 277, 6.5});
    cv.height = 8;
    // Amounts and days start again together for each unit. The days are added row by row in the
    // detail band, not handed on by the breakdown's footer, so they need this reset of their own.
    cv.before_print = [this](Band&, const RowView&) {
      a_.Vehiculo = {};
      a_.DiasVehiculo = 0;
      return true;
    };
    if (forma.equipos)
      PieImportesEqui(vehiculo.footer, QInf(forma.pieUnidad), memoVehiculo_, &memoDias_, TNivelPieEqui::Equipo,
                      forma.equiposHistorico);
    else
      PieImportes(vehiculo.footer, QInf(forma.pieUnidad), memoVehiculo_, &memoDias_, true);
    // Closes a unit: its sums are saved for printing, added to the report's total and cleared, and
    // after that the handler decides whether the band prints. Leaving earlier would carry the
    // unit's amounts into the next one.
    vehiculo.footer.before_print = [this, campoUnidad, historico = forma.equiposHistorico](Band&, const RowView& v) {
      // The archive's breakdowns have no footer of their own to hand their
      // sums on.
      if (historico) CerrarAveria();
      memoVehiculo_ = a_.Vehiculo;
      memoDias_ = a_.DiasVehiculo;
      // The report's total grows here and nowhere else, once per unit, whether or not the unit's
      // footer prints.
      a_.Informe += a_.Vehiculo.Total();
      a_.Vehiculo = {};
      a_.DiasVehiculo = 0;
      // An archived machine's footer also prints for its days or hours alone.
      const bool cifras = historico && (memoDias_ > 0 || memoVehiculo_.ManoObra.Horas > 0 ||
                                        memoVehiculo_.ExtManoObra.Horas > 0 || memoVehiculo_.Total() > 0);
      // A live unit is held back only when its total is exactly 0, so a negative one prints. For
      // an archived machine, 3 days in the workshop with no amounts are enough.
      if (memoVehiculo_.Total() == 0 && !cifras) return false;
      Pie(TPieAverias::TNivel::Vehiculo, v.Text(campoUnidad), memoVehiculo_, memoDias_,
          HorasInf(memoVehiculo_), memoVehiculo_.Total());
      return true;
    };

    // Breakdown: the column headings, then its footer after its lines. An
    // equipment list groups a machine's breakdowns by their entry date (one
    // footer for those entered the same day).
    // The archived machines' list has no breakdown footer (each line
    // section has its own): its column titles print once per machine.
    platform::report::Group& averia = r.AddGroup(
        QStringLiteral("Averia"),
        [equipos = forma.equipos, archivo = forma.equiposHistorico, campoUnidad](const RowView& v) {
          // The same key as the unit's group, so the column titles come once for each machine
          // however many breakdowns it has.
          if (archivo) return v.Text(campoUnidad);
          if (equipos) return v.Text(campoUnidad) + QLatin1Char('|') + FechaEntradaInf(v);
          // ORDEN is part of the key because codes may repeat between kinds: a machine's breakdown
          // 25 gives "2/25" and stays apart from a vehicle's breakdown 25 in the same list.
          return v.Text(QStringLiteral("ORDEN")) + QLatin1Char('/') + v.Text(QStringLiteral("COD_AVERIA"));
        });
    // The columns share the 277 mm equally: nine take about 30.8 mm each and seven about 39.6 mm.
    // Detalle repeats this division, and the two must stay alike for the titles to stand above
    // their values.
    const double ancho = 277.0 / static_cast<double>(forma.columnas.size());
    for (std::size_t i = 0; i < forma.columnas.size(); ++i) {
      averia.header.AddLabel({ancho * static_cast<double>(i), 0, ancho, 5}, QInf(forma.columnas[i].first))
          .Bold()
          .PointSize(7);
    }
    averia.header.height = 5;
    if (forma.equiposHistorico) {
      // No breakdown footer: see above.
    } else if (forma.equipos)
      PieImportesEqui(averia.footer, QInf("Total Avería:"), memoAveria_, &memoDiasAveria_, TNivelPieEqui::Averia,
                      false);
    else
      PieImportes(averia.footer, QInf("Total Avería:"), memoAveria_, &memoDiasAveria_, true);
    averia.footer.before_print = [this, equipos = forma.equipos, archivo = forma.equiposHistorico](Band&,
                                                                                                   const RowView& v) {
      // The sums are saved and handed on before either test below can return false. A breakdown
      // whose footer does not print must still reach its unit and its company.
      memoAveria_ = a_.Averia;
      // An equipment group may join several breakdowns entered the same day, so its days are those
      // summed in the detail band; a vehicle list has one breakdown per group and takes the row's
      // own field.
      memoDiasAveria_ = equipos ? a_.DiasAveria : v.Value(QStringLiteral("DIAS_TALLER")).toInt();
      CerrarAveria();
      if (archivo) return false;
      // An equipment breakdown without hours or amounts prints no footer.
      if (equipos && memoAveria_.ManoObra.Horas + memoAveria_.Materiales.Total + memoAveria_.ExtManoObra.Total +
                             memoAveria_.ExtMateriales.Total <= 0)
        return false;
      Pie(TPieAverias::TNivel::Averia, equipos ? FechaEntradaInf(v) : v.Text(QStringLiteral("COD_AVERIA")),
          memoAveria_, memoDiasAveria_,
          HorasInf(memoAveria_), memoAveria_.Total());
      return true;
    };
  }

  // The breakdown's sums go to its vehicle (or machine), company and
  // second group.
  void CerrarAveria() {
    // The days are only cleared: the detail band has already added them to the unit, and adding
    // them here would count them twice. After the call Averia is empty, so a second call adds
    // nothing.
    a_.DiasAveria = 0;
    a_.Vehiculo += a_.Averia;
    a_.Empresa += a_.Averia;
    // The second group counts own labour and own materials. With totals of 100 and 50, plus 30 of
    // external work, it grows by 150, while the unit and the company receive all the blocks.
    a_.Segundo += a_.Averia.ManoObra.Total + a_.Averia.Materiales.Total;
    a_.Averia = {};
  }

  void Detalle(Band& d, const TForma& forma) {
    const double ancho = 277.0 / static_cast<double>(forma.columnas.size());
    for (std::size_t i = 0; i < forma.columnas.size(); ++i) {
      const QString campo = QString::fromLatin1(forma.columnas[i].second);
      const QRectF rect{ancho * static_cast<double>(i), 0, ancho, 5};
      // The equipment lists format their two dates here; in the vehicle lists these columns print
      // the text that the staged row gives.
      if (forma.equipos && (campo == QLatin1String("FECHAINICIO") || campo == QLatin1String("FECHAFIN"))) {
        d.AddExpression(rect, [campo](const RowView& v) { return common::TextoFecha(v.Value(campo).toDate()); })
            .PointSize(7);
      } else if (forma.equiposHistorico && campo == QLatin1String("DIAS_TALLER")) {
        // Worked out from the row's dates and not read from a stored count, so an archived
        // breakdown without a date out shows its days up to today.
        d.AddExpression(rect, [hoy = ctx_.Hoy()](const RowView& v) { return DiasTallerEqui(v, hoy).Texto(); })
            .PointSize(7);
      } else if (campo == QLatin1String("HORAS")) {
        d.AddExpression(rect, [](const RowView& v) {
           // Hours without a value print as a blank; without this test they would read as 0 and
           // look like a recorded figure.
           return v.Value(QStringLiteral("HORAS")).isValid() ? N2Inf(NumInf(v, "HORAS")) : QString();
         }).PointSize(7);
      } else {
        d.AddDataText(rect, campo).PointSize(7);
      }
    }
    d.height = 5;
    // Runs for each staged row before its line sections. It adds the row's days to the unit and to
    // the breakdown group, then sets the lines to be printed under it.
    d.before_print = [this, calculados = forma.equiposHistorico](Band&, const RowView& v) {
      const int dias = calculados ? DiasTallerEqui(v, ctx_.Hoy()).dias : v.Value(QStringLiteral("DIAS_TALLER")).toInt();
      a_.DiasVehiculo += dias;
      a_.DiasAveria += dias;
      // The four sources must move together to this row. One left out would go on offering the
      // lines of the breakdown it was set to before.
      for (TLineasAveria* l : {&manoObra_, &materiales_, &externos_, &grupos_}) l->Registro(v);
      return true;
    };
    if (historico_) {
      // The history shows the group text on a second line.
      Band& g = d.Child();
      // Starts at the second column, one column width from the left edge, and takes the rest of
      // the 277 mm.
      g.AddDataText({ancho, 0, 277 - ancho, 5}, QStringLiteral("S_GRUPO_AVERIAS")).PointSize(7);
      g.height = 5;
      g.before_print = [](Band&, const RowView& v) { return !v.Text(QStringLiteral("S_GRUPO_AVERIAS")).isEmpty(); };
    }
    // The vehicle history already uses the first child for the group text, so there the
    // description hangs one band lower.
    Band& desc = historico_ ? d.Child().Child() : d.Child();
    desc.AddLabel({0, 0, 22, 5}, QInf("Avería:")).Bold();
    desc.AddDataText({22, 0, 255, 5}, QStringLiteral("AVERIA")).Stretch();
    desc.AddLabel({0, 5, 22, 5}, QInf("Reparación:")).Bold();
    desc.AddDataText({22, 5, 255, 5}, QStringLiteral("REPARACION")).Stretch();
    desc.height = 10;
    // Without a description the band shrinks to nothing, so that the notes
    // under it still print.
    desc.before_print = [](Band& b, const RowView& v) {
      // Texts made up of blanks count as empty. One of the two is enough to print both captions.
      const bool hay = !v.Text(QStringLiteral("AVERIA")).trimmed().isEmpty() ||
                       !v.Text(QStringLiteral("REPARACION")).trimmed().isEmpty();
      for (platform::report::Element& e : b.Elements()) e.enabled = hay;
      b.height = hay ? 10 : 0;
      return true;
    };
    catalogos::AnadirNotas(desc, QInf("Observaciones:"), QStringLiteral("OBSERVACIONES"), 0, 28);
  }

  // A rate column: the rate of the first code field the line has.
  TTexto Porcentaje(bool impuesto, std::vector<const char*> campos) {
    // The field names are tried in order and the first with a value decides the rate, so one
    // column can serve tables that name the field differently. With none of them the rate is 0.
    // The code only chooses the rate; the amounts of discount and tax come from the line's own
    // fields.
    return [this, impuesto, campos](const RowView& v) {
      for (const char* c : campos) {
        const QVariant codigo = v.Value(QString::fromLatin1(c));
        if (codigo.isValid()) {
          const int n = codigo.toInt();
          return N2Inf(app::shell::Real(impuesto ? tasas_.Impuesto(n) : tasas_.Descuento(n)));
        }
      }
      return N2Inf(0);
    };
  }

  // A line section: heading and column titles, one line per row adding its
  // summed columns to the section and the breakdown, the section's sums.
  void Seccion(SubDetail& s, const QString& titulo, std::span<const TColumna> columnas, double tamano,
               const std::vector<std::pair<QString, TParte>>& pies) {
    s.header.AddLabel({0, 0, 120, 5}, titulo).Bold();
    double x = 0;
    for (const TColumna& c : columnas) {
      // One alignment is used for both the title and the value, so they share the same edge.
      const Qt::Alignment al = (c.numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
      s.header.AddLabel({x, 5, c.ancho, 5}, QInf(c.titulo)).Bold().PointSize(tamano - 1).Align(al);
      s.detail.AddExpression({x, 0, c.ancho, 5}, c.texto).PointSize(tamano).Align(al);
      x += c.ancho;
    }
    s.header.height = 10;
    s.detail.height = 5;
    // The summed columns are copied, because `columnas` views an array local to the calling
    // method, which no longer exists when the handlers run during Prepare.
    std::vector<TColumna> sumadas;
    for (const TColumna& c : columnas) {
      if (c.parte != nullptr) sumadas.push_back(c);
    }
    s.header.before_print = [this, pies](Band&, const RowView&) {
      // Resets only the blocks that this section sums in its footers. An empty `pies` resets
      // nothing, which is why SeccionArchivoEqui puts its own handler here.
      for (const auto& p : pies) a_.Seccion.*p.second = {};
      return true;
    };
    s.detail.before_print = [this, sumadas](Band&, const RowView& v) {
      // The two member pointers choose block and amount: for the TOTAL column of the labour lines
      // the first sum is a_.Seccion.ManoObra.Total. A line of 121 adds 121 there, for the
      // section's footer, and 121 to the breakdown.
      for (const TColumna& c : sumadas) {
        const double valor = NumInf(v, c.campo);
        a_.Seccion.*c.parte.*c.suma += valor;
        a_.Averia.*c.parte.*c.suma += valor;
      }
      return true;
    };
    // Each caption gets its own band, hung below the one before it. The external work uses this to
    // print its labour sums and its materials sums on separate rows.
    Band* b = &s.footer;
    for (const auto& [caption, parte] : pies) {
      b->AddLabel({0, 0, 40, 5}, caption).Bold().PointSize(tamano);
      double xs = 0;
      for (const TColumna& c : columnas) {
        // Picks the columns that feed this footer's block. xs grows for the others as well, so
        // each sum lands exactly under its own column.
        if (c.parte == parte) {
          b->AddExpression({xs, 0, c.ancho, 5},
                           [this, p = parte, m = c.suma](const RowView&) { return N2Inf(a_.Seccion.*p.*m); })
              .Bold()
              .PointSize(tamano)
              .Align(Qt::AlignRight | Qt::AlignVCenter);
        }
        xs += c.ancho;
      }
      b->height = 6;
      b = &b->Child();
    }
  }

  // A figure of an archived machine breakdown's section footer, under the
  // column `columna`.
  struct TCifraSeccion {
    // Counted from 0 in the section's own columns. Inserting or moving a column means changing
    // these numbers where the section is defined.
    int columna;
    std::function<double(const TTotalesInforme&)> valor;
  };
  // The left edge of a column is the width of all those before it: in the archive's labour lines,
  // column 4 starts at 25 + 70 + 30 + 30 = 155 mm.
  static double XColumna(std::span<const TColumna> columnas, int columna) {
    double x = 0;
    for (int i = 0; i < columna; ++i) x += columnas[static_cast<std::size_t>(i)].ancho;
    return x;
  }
  // An archived machine breakdown's line section: its lines (each with
  // what `hijas` adds under it), `extra` fields summed as well, and one
  // footer `pie` with `cifras` under their columns, printed only when the
  // section's `total` is above 0 (its sums start again at each breakdown).
  void SeccionArchivoEqui(SubDetail& s, const QString& titulo, std::span<const TColumna> columnas,
                          const std::vector<TColumna>& extra, const QString& pie, std::vector<TCifraSeccion> cifras,
                          std::function<double(const TTotalesInforme&)> total) {
    // No footer blocks are passed, so Seccion builds the heading, the lines and their sums, and
    // the footer is made below. The handler it leaves in the heading resets nothing and is
    // replaced next.
    Seccion(s, titulo, columnas, 8, {});
    s.header.before_print = [this](Band&, const RowView&) {
      a_.Seccion = {};
      return true;
    };
    // The handler made by Seccion is copied before it is replaced. The new one calls the copy to
    // add the printed columns; calling the member by name would make it call itself.
    const auto lineas = s.detail.before_print;
    s.detail.before_print = [this, lineas, extra](Band& b, const RowView& v) {
      lineas(b, v);
      // These amounts have no column in the line itself, so Seccion does not know them; added
      // here, they still reach the footer and the breakdown.
      for (const TColumna& c : extra) {
        const double valor = NumInf(v, c.campo);
        a_.Seccion.*c.parte.*c.suma += valor;
        a_.Averia.*c.parte.*c.suma += valor;
      }
      return true;
    };
    // The caption takes the space before the first figure: 25 + 70 = 95 mm for labour, whose first
    // figure is under column 2. Without figures it gets 60 mm.
    const double xCaption = cifras.empty() ? 60 : XColumna(columnas, cifras.front().columna);
    s.footer.AddLabel({0, 0, xCaption, 5}, pie).Bold().PointSize(8);
    for (const TCifraSeccion& c : cifras) {
      // Each figure is worked out from the section's sums at print time, so one figure may join
      // several blocks, as the external totals do.
      s.footer.AddExpression({XColumna(columnas, c.columna), 0, columnas[static_cast<std::size_t>(c.columna)].ancho, 5},
                             [this, f = c.valor](const RowView&) { return N2Inf(f(a_.Seccion)); })
          .Bold()
          .PointSize(8)
          .Align(Qt::AlignRight | Qt::AlignVCenter);
    }
    s.footer.height = 6;
    s.footer.before_print = [this, total = std::move(total)](Band&, const RowView&) { return total(a_.Seccion) > 0; };
  }

  // The archived machines' sections: labour, parts and external work with
  // their notes, the external work's materials under its line when it has
  // any; footers "Total Mano de Obra", "Total Repuestos" and "Total
  // Trabajos Externos" (labour and materials together).
  void SeccionesArchivoEqui(platform::report::Report& r) {
    using T = TTotalesInforme;
    using C = TTotalesCoste;
    const auto de = [](TParte parte, TSuma suma) {
      return [parte, suma](const T& t) { return t.*parte.*suma; };
    };
    const auto ambos = [](TSuma suma) {
      return [suma](const T& t) { return t.ExtManoObra.*suma + t.ExtMateriales.*suma; };
    };

    SubDetail& mo = r.AddSubDetail(QStringLiteral("ManoObra"), &manoObra_);
    // These widths add up to 245 mm; with the parts at 265 mm and the external work at 250 mm, all
    // three stay within the 277 mm of the page.
    const TColumna colMo[] = {{"FECHA", 25, FechaDeInf("FECHA"), false},
                              {"OPERARIO", 70, TextoInf("S_OPERARIO"), false},
                              SumaInf("HORAS TRABAJO", 30, "HORAS_TRABAJO", &T::ManoObra, &C::Horas),
                              {"PRECIO", 30, ImporteInf("PRECIO_HORA")},
                              SumaInf("IMPORTE", 30, "IMPORTE", &T::ManoObra, &C::Importe),
                              SumaInf("IMPUESTOS", 30, "IMPUESTOS", &T::ManoObra, &C::Impuestos),
                              SumaInf("TOTAL", 30, "TOTAL", &T::ManoObra, &C::Total)};
    SeccionArchivoEqui(mo, QInf("HORAS DE TRABAJO"), colMo, {}, QInf("Total Mano de Obra"),
                       {{2, de(&T::ManoObra, &C::Horas)},
                        {4, de(&T::ManoObra, &C::Importe)},
                        {5, de(&T::ManoObra, &C::Impuestos)},
                        {6, de(&T::ManoObra, &C::Total)}},
                       de(&T::ManoObra, &C::Total));
    catalogos::AnadirNotas(mo.detail, QInf("Notas"), QStringLiteral("NOTAS"), 25, 20);

    SubDetail& mat = r.AddSubDetail(QStringLiteral("Materiales"), &materiales_);
    const TColumna colMat[] = {{"FECHA", 25, FechaDeInf("FECHA"), false},
                               {"REFERENCIA", 35, TextoInf("REFERENCIA"), false},
                               {"MATERIALES", 70, TextoInf("REPUESTOS"), false},
                               {"CANTIDAD", 25, ImporteInf("CANTIDAD")},
                               {"PRECIO", 25, ImporteInf("PRECIO")},
                               SumaInf("IMPORTE", 30, "IMPORTE", &T::Materiales, &C::Importe),
                               SumaInf("IMPUESTOS", 30, "IMPUESTOS", &T::Materiales, &C::Impuestos),
                               SumaInf("TOTAL", 30, "TOTAL", &T::Materiales, &C::Total)};
    SeccionArchivoEqui(mat, QInf("MATERIALES EMPLEADOS"), colMat, {}, QInf("Total Repuestos"),
                       {{5, de(&T::Materiales, &C::Importe)},
                        {6, de(&T::Materiales, &C::Impuestos)},
                        {7, de(&T::Materiales, &C::Total)}},
                       de(&T::Materiales, &C::Total));
    catalogos::AnadirNotas(mat.detail, QInf("Notas"), QStringLiteral("NOTAS"), 25, 20);

    SubDetail& ext = r.AddSubDetail(QStringLiteral("TrabajosExternos"), &externos_);
    const TColumna colExt[] = {{"ENTRADA", 25, FechaDeInf("FECHA_INI"), false},
                               {"SALIDA", 25, FechaDeInf("FECHA_FIN"), false},
                               {"TALLER", 50, TextoInf("S_TALLER"), false},
                               SumaInf("HORAS TRABAJO", 30, "HORAS_TALLER", &T::ExtManoObra, &C::Horas),
                               {"PRECIO", 30, ImporteInf("PRECIO_HORA")},
                               SumaInf("IMPORTE", 30, "IMPORTE_MOB", &T::ExtManoObra, &C::Importe),
                               SumaInf("IMPUESTOS", 30, "IMPUESTOS_MOB", &T::ExtManoObra, &C::Impuestos),
                               SumaInf("TOTAL", 30, "TOTAL_MOB", &T::ExtManoObra, &C::Total)};
    const std::vector<TColumna> materialesExt = {
        SumaInf("IMPORTE", 30, "IMPORTE_MAT", &T::ExtMateriales, &C::Importe),
        SumaInf("IMPUESTOS", 30, "IMPUESTOS_MAT", &T::ExtMateriales, &C::Impuestos),
        SumaInf("TOTAL", 30, "TOTAL_MAT", &T::ExtMateriales, &C::Total)};
    // The numbers 3, 5, 6 and 7 point at hours, amount, taxes and total in colExt. The hours are
    // those of labour alone; the other three join labour and materials, and the joint total also
    // decides whether the footer prints.
    SeccionArchivoEqui(ext, QInf("MANO DE OBRA TRABAJOS EXTERNOS"), colExt, materialesExt,
                       QInf("Total Trabajos Externos"),
                       {{3, de(&T::ExtManoObra, &C::Horas)},
                        {5, ambos(&C::Importe)},
                        {6, ambos(&C::Impuestos)},
                        {7, ambos(&C::Total)}},
                       ambos(&C::Total));
    // The line's materials, under the labour's amount columns.
    Band& matExt = ext.detail.Child();
    // The caption is as wide as the first five columns, 25 + 25 + 50 + 30 + 30 = 160 mm, and so
    // ends where the amount column begins.
    matExt.AddLabel({XColumna(colExt, 0), 0, XColumna(colExt, 5), 5}, QInf("MATERIALES TRABAJOS EXTERNOS"))
        .Bold()
        .PointSize(7);
    for (std::size_t i = 0; i < materialesExt.size(); ++i) {
      const TColumna& c = materialesExt[i];
      // The three materials amounts take columns 5, 6 and 7, at 160, 190 and 220 mm, right below
      // the labour amounts of the same kind. Both lists must keep their order for this to hold.
      const double x = XColumna(colExt, 5 + static_cast<int>(i));
      matExt.AddLabel({x, 0, c.ancho, 5}, QInf(c.titulo)).Bold().PointSize(7).Align(Qt::AlignRight | Qt::AlignVCenter);
      matExt.AddExpression({x, 5, c.ancho, 5}, c.texto).PointSize(8).Align(Qt::AlignRight | Qt::AlignVCenter);
    }
    matExt.height = 10;
    // Without materials the band shrinks to nothing, so that the notes
    // under it still print.
    matExt.before_print = [](Band& b, const RowView& v) {
      // The total alone decides: a line with no value there counts as having no materials.
      const bool hay = NumInf(v, "TOTAL_MAT") != 0;
      for (platform::report::Element& e : b.Elements()) e.enabled = hay;
      b.height = hay ? 10 : 0;
      return true;
    };
    // The line's notes hang from the materials band, so they come after the materials when there
    // are any.
    catalogos::AnadirNotas(matExt, QInf("Notas"), QStringLiteral("TRABAJO"), 25, 20);
  }

  void Secciones(platform::report::Report& r, const TForma& forma) {
    using T = TTotalesInforme;
    using C = TTotalesCoste;
    // The sections hold a pointer to the line sources, which are members; the detail band moves
    // them from row to row while the same sections are used for the whole list.
    auto sub = [&r](const QString& nombre, TLineasAveria& lineas) -> SubDetail& {
      return r.AddSubDetail(nombre, &lineas);
    };
    // The archived machines have sections of their own, with other columns and a footer that joins
    // the external amounts, so none of the common ones may be added after them.
    if (forma.equiposHistorico) {
      SeccionesArchivoEqui(r);
      GruposAveria(r);
      return;
    }
    // The widths add up to 262 mm here and to 273 mm in the parts section, close to the 277 mm
    // limit; a wider column must take its space from another.
    const TColumna colMo[] = {{"FECHA", 20, FechaDeInf("FECHA"), false},
                              {"OPERARIO", 50, TextoInf("S_OPERARIO"), false},
                              SumaInf("HORAS REP.", 18, "HORAS_TRABAJO", &T::ManoObra, &C::Horas),
                              {"PRECIO H.", 20, ImporteInf("PRECIO_HORA")},
                              SumaInf("IMPORTE", 22, "IMPORTE", &T::ManoObra, &C::Importe),
                              {"% DESCTO.", 17, Porcentaje(false, {"TIPO_DESCUENTO"})},
                              SumaInf("DESCUENTO", 22, "DESCUENTO", &T::ManoObra, &C::Descuento),
                              SumaInf("BASE IMP.", 27, "BASE_IMPONIBLE", &T::ManoObra, &C::Base),
                              {"% APLICADO", 20, Porcentaje(true, {"TIPO_IMPUESTO"})},
                              SumaInf("IMPUESTOS", 22, "IMPUESTOS", &T::ManoObra, &C::Impuestos),
                              SumaInf("TOTAL", 24, "TOTAL", &T::ManoObra, &C::Total)};
    Seccion(sub(QStringLiteral("ManoObra"), manoObra_), QInf("HORAS DE TRABAJO"), colMo, 8,
            {{QInf("Totales"), &T::ManoObra}});

    const TColumna colMat[] = {{"FECHA", 20, FechaDeInf("FECHA"), false},
                               {"REFERENCIA", 27, TextoInf("REFERENCIA"), false},
                               {"MATERIALES", 48, TextoInf("REPUESTOS"), false},
                               {"CANTIDD", 18, ImporteInf("CANTIDAD")},
                               {"PRECIO", 19, ImporteInf("PRECIO")},
                               SumaInf("IMPORTE", 21, "IMPORTE", &T::Materiales, &C::Importe),
                               {"% DESCTO.", 15, Porcentaje(false, {"TIPO_DESCUENTO"})},
                               SumaInf("DESCUENTO", 20, "DESCUENTO", &T::Materiales, &C::Descuento),
                               SumaInf("BASE IMP.", 26, "BASE_IMPONIBLE", &T::Materiales, &C::Base),
                               {"% APLI.", 15, Porcentaje(true, {"TIPO_IMPUESTO"})},
                               SumaInf("IMPUESTOS", 21, "IMPUESTOS", &T::Materiales, &C::Impuestos),
                               SumaInf("TOTAL", 23, "TOTAL", &T::Materiales, &C::Total)};
    Seccion(sub(QStringLiteral("Materiales"), materiales_), QInf("MATERIALES EMPLEADOS"), colMat, 8,
            {{QInf("Total Materiales"), &T::Materiales}});

    // One external line carries a labour and a materials block side by side, so its columns sum
    // into two parts and the section has two footers. The 19 columns take 275 mm, hence the
    // smaller type.
    const TColumna colExt[] = {
        {"TALLER", 25, TextoInf("S_TALLER"), false},
        {"ENTRADA", 15, FechaDeInf("FECHA_INI"), false},
        {"SALIDA", 15, FechaDeInf("FECHA_FIN"), false},
        SumaInf(forma.cabeceraPlana ? "HORAS" : "TIEMPO", 12, "HORAS_TALLER", &T::ExtManoObra, &C::Horas),
        {"PRECIO H.", 13, ImporteInf("PRECIO_HORA")},
        SumaInf("M. OBRA", 15, "IMPORTE_MOB", &T::ExtManoObra, &C::Importe),
        {"% DESCTO.", 12, Porcentaje(false, {"TIPO_DESCTO_MOB"})},
        SumaInf("DESCTO.", 13, "DESCUENTO_MOB", &T::ExtManoObra, &C::Descuento),
        SumaInf("BASE IMPO", 15, "BASE_IMPONIBLE_MOB", &T::ExtManoObra, &C::Base),
        {"%APLICADO", 13, Porcentaje(true, {"TIPO_IMPU_MOB", "TIPO_IMPUESTO_MOB", "TIPO_IMPUESTO"})},
        SumaInf("IMPUESTOS", 14, "IMPUESTOS_MOB", &T::ExtManoObra, &C::Impuestos),
        SumaInf("TOTAL M.O.", 15, "TOTAL_MOB", &T::ExtManoObra, &C::Total),
        SumaInf("MATERIALES", 16, "IMPORTE_MAT", &T::ExtMateriales, &C::Importe),
        {"% DESCTO.", 12, Porcentaje(false, {"TIPO_DESCTO_MAT"})},
        SumaInf("DESCTO.", 13, "DESCUENTO_MAT", &T::ExtMateriales, &C::Descuento),
        SumaInf("BASE IMPO", 15, "BASE_IMPONIBLE_MAT", &T::ExtMateriales, &C::Base),
        {"%APLICADO", 13, Porcentaje(true, {"TIPO_IMPU_MAT"})},
        SumaInf("IMPUESTOS", 14, "IMPUESTOS_MAT", &T::ExtMateriales, &C::Impuestos),
        SumaInf("TOTAL MAT.", 15, "TOTAL_MAT", &T::ExtMateriales, &C::Total)};
    Seccion(sub(QStringLiteral("TrabajosExternos"), externos_), QInf("TRABAJOS EXTERNOS"), colExt, 6,
            {{QInf("Totales M.O."), &T::ExtManoObra}, {QInf("Totales MAT."), &T::ExtMateriales}});

    // The vehicle lists grouped by workshop, breakdown group, order or unit leave the groups out;
    // the list by date, the vehicle history and the equipment lists print them.
    if (forma.grupos || historico_ || forma.equipos) GruposAveria(r);
  }

  void GruposAveria(platform::report::Report& r) {
    SubDetail& g = r.AddSubDetail(QStringLiteral("Grupos"), &grupos_);
    g.header.AddLabel({10, 0, 120, 5}, QInf("GRUPOS DE AVERIA")).Bold();
    g.header.height = 5;
    // Prints the name stored in the group's own row, so the catalogue is not read again here.
    g.detail.AddDataText({15, 0, 150, 5}, QStringLiteral("S_GRUPO_AVERIA"));
    g.detail.height = 5;
  }

  calc::CalcContext ctx_;
  bool historico_;
  TLineasAveria manoObra_, materiales_, externos_, grupos_;
  TAcumulados a_;
  // Footer figures read these copies. The handlers clear the running sums before the band's
  // expressions are evaluated, so expressions reading a_ directly would print zeros.
  TTotalesInforme memoAveria_, memoVehiculo_, memoEmpresa_;
  int memoDias_ = 0, memoDiasAveria_ = 0;
  double memoSegundo_ = 0;
  // Built from the ctx_ member and not from the constructor's argument, so it must stay declared
  // after ctx_: members are initialised in the order of declaration.
  calc::TTasas tasas_{ctx_};
  std::vector<TPieAverias> pies_;
};

TInformeAverias ImprimirInforme(const calc::CalcContext& ctx, const TForma& forma, const char* indice, const QString& titulo,
                         bool historico) {
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaAverias");
  // The index must keep the rows of each company, second group and unit together. Groups break
  // when their field changes from one row to the next, so another order would split them and
  // repeat their footers.
  lista->SetIndexName(indice);
  TConstructor constructor(ctx, historico);
  return constructor.Imprimir(lista.t(), forma, titulo);
}

// A ruled table of `filas` empty rows under its title and column titles.
double TablaEnBlanco(Band& b, double y, const QString& titulo, std::span<const std::pair<const char*, double>> columnas,
                     int filas) {
  constexpr double kFila = 7;
  b.AddLabel({0, y, 190, 6}, titulo).Bold().Align(Qt::AlignCenter);
  y += 6;
  double x = 0;
  for (const auto& [texto, ancho] : columnas) {
    b.AddLabel({x, y, ancho, kFila}, QInf(texto)).Bold().PointSize(8).Align(Qt::AlignCenter);
    x += ancho;
  }
  // One heading row and `filas` empty ones, 7 mm each. With y at 2 and 8 rows, the title ends at
  // 8, the table at 8 + 7 * 9 = 71, and the next block may start at 75.
  const double abajo = y + kFila * (filas + 1);
  // A table of n empty rows needs n + 2 horizontal lines: above and below the headings, and one
  // under each row.
  for (int i = 0; i <= filas + 1; ++i) b.AddLine({0, y + kFila * i, x, y + kFila * i});
  x = 0;
  // The left edge is drawn apart, since the loop draws only the right side of each column.
  b.AddLine({0, y, 0, abajo});
  for (const auto& c : columnas) {
    x += c.second;
    b.AddLine({x, y, x, abajo});
  }
  return abajo + 4;
}

}  // namespace

// Prints a sheet for the staged breakdown in one of two models. Model 1 has tables for hours and
// parts, and any other value gives the second layout with its signature boxes; the repair text is
// added for 2 alone.
platform::report::PreparedReport ParteAveria(const calc::CalcContext& ctx, int modelo) {
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaAverias");
  platform::binding::TDataSetRows filas(lista.t());
  platform::report::Report r;
  r.title = QInf("Parte de trabajo");
  r.SetSource(&filas);
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  const QImage logo = catalogos::LogoInstalacion(ctx);
  catalogos::CabeceraCatalogo(r, ctx.Config(), QInf("Parte de trabajo"), logo);
  Band& c = r.PageHeader();
  // The sheet's own heading starts where the common one ends. The height is read before it is
  // enlarged below, so the two do not overlap.
  const double y = c.height;
  c.AddDataText({0, y, 120, 6}, QStringLiteral("EMPRESA")).Bold();
  c.AddLabel({0, y + 6, 45, 6}, QInf("HOJA DE TRABAJO Nº:")).Bold();
  c.AddDataText({45, y + 6, 50, 6}, QStringLiteral("NUM_PEDIDO"));
  if (modelo == 1) {
    c.AddLabel({110, y + 6, 20, 6}, QInf("FECHA:")).Bold();
    c.AddDataText({130, y + 6, 30, 6}, QStringLiteral("FECHAINICIO"));
  } else {
    c.AddLabel({100, y + 6, 22, 6}, QInf("ENTRADA:")).Bold();
    c.AddDataText({122, y + 6, 25, 6}, QStringLiteral("FECHAINICIO"));
    c.AddLabel({150, y + 6, 18, 6}, QInf("SALIDA:")).Bold();
    c.AddDataText({168, y + 6, 22, 6}, QStringLiteral("FECHAFIN"));
  }
  c.AddLine({0, y + 13, 190, y + 13});
  c.height = y + 14;

  Band& d = r.Detail();
  const catalogos::TDatoInforme datos[] = {{0, 0, "MATRICULA:", "S_MATRICULA", 0},
                                           {100, 0, "KILOMETROS:", "KILOMETROS", 0},
                                           {0, 12, "CONDUCTOR:", "S_CONDUCTOR", 0},
                                           {100, 12, "COD. UNIDAD:", "COD_UNIDAD", 0},
                                           {0, 18, "AVERIA:", "AVERIA", 0},
                                           {100, 6, "HORAS:", "HORAS", 0}};
  catalogos::AnadirDatos(d, datos, 30, 60);
  d.AddLabel({0, 6, 30, 6}, QInf("MARCA Y MODELO:")).Bold();
  // Make and model are two fields under one caption, so they are joined here instead of being
  // listed with the single fields above.
  d.AddExpression({30, 6, 70, 6}, [](const RowView& v) {
    return v.Text(QStringLiteral("MARCA")) + QStringLiteral("  ") + v.Text(QStringLiteral("MODELO"));
  });
  d.height = 26;
  if (modelo == 2) {
    Band& rep = d.Child();
    rep.AddLabel({0, 0, 30, 6}, QInf("REPARACION:")).Bold();
    rep.AddDataText({30, 0, 160, 6}, QStringLiteral("REPARACION")).Stretch();
    // Without a repair text the band is left out together with its caption.
    rep.before_print = [](Band&, const RowView& v) { return !v.Text(QStringLiteral("REPARACION")).trimmed().isEmpty(); };
  }

  Band& s = r.Summary();
  double ys = 2;
  using C = std::pair<const char*, double>;
  if (modelo == 1) {
    // The five columns come twice side by side, 10 * 19 = 190 mm, which gives 16 places in 8 rows.
    // The other tables of both models also add up to 190 mm.
    const C horas[] = {{"FECHA", 19}, {"MEC", 19}, {"H. INICIO", 19}, {"H. FIN", 19}, {"TOTAL", 19},
                       {"FECHA", 19}, {"MEC", 19}, {"H. INICIO", 19}, {"H. FIN", 19}, {"TOTAL", 19}};
    ys = TablaEnBlanco(s, ys, QInf("HORAS DE TRABAJO"), horas, 8);
    const C materiales[] = {{"CANTIDAD", 25}, {"REFERENCIA", 35}, {"PIEZA", 60}, {"PROV", 25}, {"ALBARAN", 25},
                            {"PVP", 20}};
    ys = TablaEnBlanco(s, ys, QInf("MATERIALES"), materiales, 10);
  } else {
    const C materiales[] = {{"Uds.", 20}, {"", 170}};
    ys = TablaEnBlanco(s, ys, QInf("MATERIALES UTILIZADOS EN LA REPARACION"), materiales, 10);
    s.AddLabel({0, ys, 40, 6}, QInf("OBSERVACIONES:")).Bold();
    // Leaves 24 mm under the caption for notes written by hand.
    ys += 24;
    const char* firmas[][2] = {{"FECHA INICIO:", "/           /"}, {"OPERARIO:", "Fdo:"},
                               {"FECHA CIERRE:", "/           /"}, {"ENCARGADO:", "Fdo:"}};
    for (int i = 0; i < 4; ++i) {
      // Integer division places the boxes two to a row: i = 3 gives x = 95 and the second row, 14
      // mm lower.
      const double x = (i % 2) * 95, yy = ys + (i / 2) * 14;
      s.AddLabel({x, yy, 32, 6}, QInf(firmas[i][0])).Bold();
      s.AddLabel({x + 32, yy, 50, 6}, QInf(firmas[i][1]));
    }
    ys += 28;
  }
  // The height comes from the positions used, so the band grows with the tables: model 1 ends at
  // 162 mm and the other at 141 mm.
  s.height = ys;
  r.PageFooter().AddSystemData({0, 0, 90, 5}, platform::report::SystemField::ReportTitle);
  r.PageFooter().AddSystemData({100, 0, 90, 5}, platform::report::SystemField::DateTime)
      .Align(Qt::AlignRight | Qt::AlignVCenter);
  return r.Prepare();
}

TInformeAverias InformeAverias(const calc::CalcContext& ctx, TFormaInformeAverias forma, const QString& textoOrden) {
  // Used when no entry of the table has this form. If several do, the loop keeps the last one.
  const char* indice = "Orden_Fecha";
  for (const TOrdenListaAverias& o : OrdenesListaAverias()) {
    if (o.forma == forma) indice = o.indice;
  }
  return ImprimirInforme(ctx, FormaInf(forma), indice, QInf("Listado de Averías ") + textoOrden, false);
}

TInformeAverias InformeAveriasEqui(const calc::CalcContext& ctx, const TOpcionesInformeAveriasEqui& opciones) {
  TForma forma;
  // Five columns of 55.4 mm for the live list. The archive replaces them all with seven, adding
  // the hours and the group.
  forma.columnas = {{"ENTRADA", "FECHAINICIO"}, {"TALLER", "S_TALLER"}, {"SALIDA", "FECHAFIN"},
                    {"FACTURA", "FACTURA"}, {"DIAS TALLER", "DIAS_TALLER"}};
  if (opciones.Historico) {
    forma.columnas = {{"ENTRADA", "FECHAINICIO"}, {"TALLER", "S_TALLER"},       {"SALIDA", "FECHAFIN"},
                      {"HORAS", "HORAS"},         {"FACTURA", "FACTURA"},       {"DIAS TALLER", "DIAS_TALLER"},
                      {"GRUPO AVERIA", "S_GRUPO_AVERIAS"}};
  }
  forma.equiposHistorico = opciones.Historico;
  // Null leaves the company group out altogether, with its heading, its footer and its entries in
  // the result.
  forma.empresa = opciones.Empresas ? "S_EMPRESA" : nullptr;
  // The same field groups the rows, names the machine in its footer's entry and starts the
  // breakdown key, so it must exist in the staged list chosen in the options.
  forma.unidad = opciones.Historico ? "S_MATRI_EQUI" : "MATRI_EQUI";
  forma.pieUnidad = "Total Equipo:";
  forma.equipos = true;
  calc::TTabla lista(ctx, calc::TBase::Local, opciones.Lista);
  // The caller chooses table and index together; the index must keep a company's machines, and
  // each machine's rows, next to each other for the groups to close once.
  lista->SetIndexName(opciones.Indice);
  TConstructor constructor(ctx, opciones.Historico, opciones.Grupo);
  return constructor.Imprimir(lista.t(), forma, opciones.Titulo);
}

TInformeAverias InformeHistoAverias(const calc::CalcContext& ctx) {
  // Uses the same staged table and layout as the list by date. The final true sends the line
  // sections to the history tables and adds the group text under each row.
  return ImprimirInforme(ctx, FormaInf(TFormaInformeAverias::Fecha), "Orden_Fecha", QInf("Listado de Averías "), true);
}

}  // namespace averias
