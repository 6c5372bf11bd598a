/*
 * Runs the expense calculation and prints its result, either as the general expense report or as
 * the parts report. Totals are added up in a pass of their own before the layout, and the footers
 * look them up by the group values of the current row, so the keys made while adding and while
 * printing must be the same text. With companies in use the general report is prepared once per
 * company over one shared table cursor, and the pages are joined into one report. ListarGastos
 * fills the tables first; the report functions print them as they stand.
 */
#include "app/vehreports/informe_gastos.h"

#include <functional>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/kit/cabecera_informe.h"
#include "app/vehreports/gastos_vehiculos.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace vehreports {

using calc::TBase;
using calc::TTabla;
using platform::report::RowView;

namespace {

// "Titulo: a,  b,  c": the opening text before the first item, ", "
// between them.
QString EncabezadoInformeGastos(const QString& apertura, const std::vector<QString>& piezas) {
  // The opening goes in only with the first piece, so without pieces the result is empty and
  // CabeceraInformeGastos gives the criteria band no height.
  QString texto;
  for (const QString& p : piezas) {
    texto += texto.isEmpty() ? apertura : QStringLiteral(", ");
    texto += p;
  }
  return texto;
}

// Each piece starts with a space of its own, which after the ", " of EncabezadoInformeGastos makes
// the two spaces seen in the heading. A date that is not valid gives no piece.
std::vector<QString> PiezasFechasGastos(const TCriteriosInformes& c) {
  std::vector<QString> piezas;
  if (c.FechaDesde.isValid()) piezas.push_back(" Del " + common::TextoFecha(c.FechaDesde));
  if (c.FechaHasta.isValid()) piezas.push_back(" Al " + common::TextoFecha(c.FechaHasta));
  return piezas;
}

QString CifraInformeGastos(double v) { return common::FormatearNumero(v, 2); }

// Adds the row the table stands on; moving through the rows is the caller's work. The same row is
// added to several sums this way, once per level of total.
void SumarInformeGastos(TSumasInformeGastos& s, const engine::TDataSet& t) {
  s.ImporteMob += calc::Numero(t.FieldByName("IMPORTE_MOB"));
  s.ImpuestosMob += calc::Numero(t.FieldByName("IMPUESTOS_MOB"));
  s.ImporteMat += calc::Numero(t.FieldByName("IMPORTE_MAT"));
  s.ImpuestosMat += calc::Numero(t.FieldByName("IMPUESTOS_MAT"));
  s.Total += calc::Numero(t.FieldByName("TOTAL"));
}

void SumarInformeRepu(TSumasInformeRepu& s, const engine::TDataSet& t) {
  s.Importe += calc::Numero(t.FieldByName("IMPORTE"));
  s.Descuento += calc::Numero(t.FieldByName("DESCUENTO"));
  s.BaseImponible += calc::Numero(t.FieldByName("BASE_IMPONIBLE"));
  s.Impuestos += calc::Numero(t.FieldByName("IMPUESTOS"));
  s.Total += calc::Numero(t.FieldByName("TOTAL"));
}

// The columns of the general report: title, x, width, field.
struct TColumnaInformeGastos {
  const char* titulo;
  double x;
  double ancho;
  const char* campo;
};
// "MANO DE OBRA" in bold needs about 28 mm.
constexpr TColumnaInformeGastos kColumnasGastos[] = {{"MATERIALES", 57, 24, "IMPORTE_MAT"},
                                                     {"IMPUESTOS", 82, 22, "IMPUESTOS_MAT"},
                                                     {"MANO DE OBRA", 105, 30, "IMPORTE_MOB"},
                                                     {"IMPUESTOS", 136, 22, "IMPUESTOS_MOB"},
                                                     {"TOTAL", 160, 30, "TOTAL"}};

// Finds the sum that belongs under a column by the column's field name. Any name not listed falls
// through to Total, so a column added to kColumnasGastos needs its own branch here, or its footers
// would print the total under it.
double CifraSumasGastos(const TSumasInformeGastos& s, const char* campo) {
  const QString c = QString::fromLatin1(campo);
  if (c == "IMPORTE_MAT") return s.ImporteMat;
  if (c == "IMPUESTOS_MAT") return s.ImpuestosMat;
  if (c == "IMPORTE_MOB") return s.ImporteMob;
  if (c == "IMPUESTOS_MOB") return s.ImpuestosMob;
  return s.Total;
}

// A footer: its caption and the five figures under their columns.
void PieInformeGastos(platform::report::Band& b, const QString& rotulo,
                      std::function<TSumasInformeGastos(const RowView&)> sumas) {
  b.AddLine({0, 0.5, 190, 0.5});
  b.AddLabel({0, 1, 56, 5}, rotulo).Bold();
  for (const TColumnaInformeGastos& col : kColumnasGastos) {
    // The lambda runs after this loop has ended, so it takes the pointer by value; the pointer
    // leads to a string literal, which lives as long as the program.
    const char* campo = col.campo;
    b.AddExpression({col.x, 1, col.ancho, 5}, [sumas, campo](const RowView& v) {
       return CifraInformeGastos(CifraSumasGastos(sumas(v), campo));
     }).Bold().Align(Qt::AlignRight | Qt::AlignVCenter);
  }
  b.height = 7;
}

void CabeceraInformeGastos(platform::report::Report& r, const calc::CalcContext& ctx, const QString& titulo,
                           const QString& encabezado) {
  r.title = titulo;
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  platform::report::StandardPageOptions opciones;
  opciones.page_template = QStringLiteral("Pág. %1");
  platform::report::AddStandardPage(
      r, [ctx] { return kit::CabeceraInforme(ctx, catalogos::LogoInstalacion(ctx), true); }, opciones);
  // The page header prints the title; this band only the criteria.
  platform::report::Band& cab = r.ColumnHeader();
  cab.AddLabel({0, 0, r.PaperSize().width() - 20, 6}, encabezado).Named(QStringLiteral("QrlEncabezado")).Bold();
  // Without criteria the band shrinks to nothing, so the rows start right below the page header.
  cab.height = encabezado.isEmpty() ? 0 : 7;
}

// The notes of a line, in a band of their own when there are any.
void NotasInformeGastos(platform::report::Band& detalle, double ancho) {
  // The text starts 1 mm after its caption and ends at the right edge of the report: with a width
  // of 190 it runs from 16 to 190. Notes made only of blanks count as none, because the text is
  // trimmed before the test.
  platform::report::Band& notas = detalle.Child();
  notas.AddLabel({0, 0, 15, 5}, QStringLiteral("Notas:")).Bold();
  notas.AddDataText({16, 0, ancho - 16, 5}, QStringLiteral("NOTAS")).Stretch();
  notas.height = 5;
  notas.before_print = [](platform::report::Band&, const RowView& v) { return !v.Text("NOTAS").trimmed().isEmpty(); };
}

// The parts reports' forms: index, group field, the two first columns.
struct TFormaInformeRepu {
  const char* indice;
  const char* grupo;
  const char* pie;
  const char* titulo1;
  const char* campo1a;
  const char* campo1b;
  const char* titulo2;
  const char* campo2a;
  const char* campo2b;
};

// Each form ties an index to the field the report groups by, and the index must bring equal values
// of that field together. Fecha leaves the switch by its break and gets the form at the end, as
// does any value without a case. TotalesListaRepu and InformeListaGastosRepu both read their group
// field here, which keeps them on the same one.
TFormaInformeRepu FormaInformeRepu(TOrdenRepu orden) {
  switch (orden) {
    case TOrdenRepu::Matricula:
      return {"Orden_Matri", "S_MATRICULA", "Totales Vehículo:", "FECHA / REFERENCIA", "FECHA", "REFERENCIA",
              "ARTICULO / PROVEEDOR", "ARTICULO", "S_PROVEEDOR"};
    case TOrdenRepu::Repuesto:
      return {"Orden_Articulo", "ARTICULO", "Totales Artículo:", "FECHA / MATRICULA", "FECHA", "S_MATRICULA",
              "REFERENCIA / PROVEEDOR", "REFERENCIA", "S_PROVEEDOR"};
    case TOrdenRepu::Proveedor:
      return {"Orden_Proveedor", "S_PROVEEDOR", "Totales Proveedor:", "FECHA / MATRICULA", "FECHA", "S_MATRICULA",
              "REFERENCIA / ARTICULO", "REFERENCIA", "ARTICULO"};
    case TOrdenRepu::Fecha: break;
  }
  return {"Orden_Fecha", "FECHA", "Totales Fecha:", "MATRICULA / REFERENCIA", "S_MATRICULA", "REFERENCIA",
          "ARTICULO / PROVEEDOR", "ARTICULO", "S_PROVEEDOR"};
}

// A value of a parts line as printed: dates as dates.
QString TextoRepuInforme(const RowView& v, const char* campo) {
  // The type of the value decides, not the field name, so a date with a time prints only its date.
  // The result is also the group value of the parts report and the key its footers search with.
  const QVariant x = v.Value(QString::fromLatin1(campo));
  if (x.typeId() == QMetaType::QDate || x.typeId() == QMetaType::QDateTime) return common::TextoFecha(x.toDate());
  return v.Text(QString::fromLatin1(campo));
}

// The group value of a parts line as the totals key it.
QString GrupoRepu(const engine::TDataSet& t, const char* campo) {
  // Must give the same text as TextoRepuInforme does for the same row. If the two drift apart, the
  // footer finds no group and prints zeros.
  const engine::TField& f = t.FieldByName(campo);
  if (QString::fromLatin1(campo) == "FECHA") return common::TextoFecha(calc::Fecha(f));
  return calc::Texto(f);
}

// The rates of the discount and tax codes (the lookups of the lines).
std::map<int, double> TasasInformeRepu(const calc::CalcContext& ctx, const char* tabla, const char* campo) {
  // Reads the whole code table into a map once, so printing a line needs no query. The table and
  // field names go into the SQL text as given, and the field is also the name the rate is read
  // back by. If a code came twice, the last row read would win.
  std::map<int, double> tasas;
  calc::TConsulta q(ctx, TBase::Principal, {std::string("Select Codigo, ") + campo + " Into Memory DbTasasRepu from " + tabla});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) tasas[calc::Entero(q.Campo("CODIGO"))] = calc::Numero(q.Campo(campo));
  return tasas;
}

void PieInformeRepu(platform::report::Band& b, const QString& rotulo,
                    std::function<TSumasInformeRepu(const RowView&)> sumas) {
  b.AddLine({0, 0.5, 277, 0.5});
  b.AddLabel({0, 1, 45, 5}, rotulo).Named(QStringLiteral("QRLabel2")).Bold();
  struct TCifraPieRepu {
    const char* etiqueta;
    // A pointer to member picks the sum for each caption, so a new figure needs only a row in the
    // list below and room on the line.
    double TSumasInformeRepu::*cifra;
  };
  const TCifraPieRepu cifras[] = {{"Importe:", &TSumasInformeRepu::Importe},
                                  {"Descuento:", &TSumasInformeRepu::Descuento},
                                  {"Base Imponible:", &TSumasInformeRepu::BaseImponible},
                                  {"Impuestos:", &TSumasInformeRepu::Impuestos},
                                  {"Total:", &TSumasInformeRepu::Total}};
  // Each figure takes 46 mm, 22 for the caption and 24 for the number. Starting at 47, the five
  // stand at 47, 93, 139, 185 and 231, and the last ends at 277, where the rule above ends too.
  double x = 47;
  for (const TCifraPieRepu& c : cifras) {
    b.AddLabel({x, 1, 22, 5}, QString::fromUtf8(c.etiqueta)).Bold().Align(Qt::AlignRight | Qt::AlignVCenter);
    const auto cifra = c.cifra;
    b.AddExpression({x + 22, 1, 24, 5}, [sumas, cifra](const RowView& v) {
       return CifraInformeGastos(sumas(v).*cifra);
     }).Bold().Align(Qt::AlignRight | Qt::AlignVCenter);
    x += 46;
  }
  b.height = 7;
}

}  // namespace

// The pieces come in a fixed order: category, fuel type, dates. Those not set are left out, and
// with none at all the heading is empty. A vehicle category hides a machine category when both are
// chosen.
QString EncabezadoGastos(const TCriteriosInformes& c) {
  std::vector<QString> piezas;
  // The category chosen: the vehicles' one, else the machines'.
  const std::string& categoria = c.TipoGastoVehi != TGastoVehi::Ninguno ? c.STipoGastoVehi
                                 : c.TipoGastoEqui != TGastoEqui::Ninguno ? c.STipoGastoEqui
                                                                          : std::string();
  if (!categoria.empty()) piezas.push_back(QString::fromStdString(categoria));
  if (!c.STipoCombus.empty()) piezas.push_back(QString::fromStdString(c.STipoCombus));
  for (const QString& p : PiezasFechasGastos(c)) piezas.push_back(p);
  return EncabezadoInformeGastos(QStringLiteral("Informe General de Gastos: "), piezas);
}

QString EncabezadoRepuestos(const TCriteriosInformes& c) {
  return EncabezadoInformeGastos(QStringLiteral("Gastos de Repuestos: "), PiezasFechasGastos(c));
}

// One pass feeds three levels: vehicle, company and whole report. The vehicle key carries the
// company as well as the plate, so a plate that appears under two companies gets a total in each.
// The row order does not matter here.
TTotalesInformeGastos TotalesListaGastos(const calc::CalcContext& ctx) {
  TTotalesInformeGastos t;
  TTabla lista(ctx, TBase::Local, "ListaGastos");
  for (lista->First(); !lista->Eof(); lista->Next()) {
    const QString empresa = calc::Texto(lista.Campo("S_EMPRESA"));
    SumarInformeGastos(t.Vehiculos[{empresa, calc::Texto(lista.Campo("S_MATRICULA"))}], lista.t());
    SumarInformeGastos(t.Empresas[empresa], lista.t());
    SumarInformeGastos(t.Informe, lista.t());
  }
  return t;
}

// Must be called with the same order the report is printed in, since the order decides which field
// the groups are keyed by.
TTotalesInformeRepu TotalesListaRepu(const calc::CalcContext& ctx, TOrdenRepu orden) {
  const TFormaInformeRepu forma = FormaInformeRepu(orden);
  TTotalesInformeRepu t;
  TTabla lista(ctx, TBase::Local, "ListaRepu");
  for (lista->First(); !lista->Eof(); lista->Next()) {
    SumarInformeRepu(t.Grupos[GrupoRepu(lista.t(), forma.grupo)], lista.t());
    SumarInformeRepu(t.Informe, lista.t());
  }
  return t;
}

namespace {

// One company's rows of the rows in company order.
class TFilasEmpresaGastos final : public platform::report::RowSource {
 public:
  // `tras_anterior`: the previous company's run has just walked `todas` to
  // its end, which is this company's first row (the rows come by company).
  TFilasEmpresaGastos(platform::report::RowSource& todas, QString empresa, bool tras_anterior)
      : todas_(todas), empresa_(std::move(empresa)), tras_anterior_(tras_anterior) {}
  QStringList FieldNames() const override { return todas_.FieldNames(); }
  void First() override {
    // Going on where the previous company stopped, rather than walking
    // every earlier company's rows again (the report of many companies grew
    // with their number times the rows).
    const bool sigue = tras_anterior_;
    // Cleared at once, so the short way is taken one time only: a later rewind finds the cursor
    // somewhere else and has to search from the start.
    tras_anterior_ = false;
    // The short way holds only if the cursor really stands on a row of this company; otherwise the
    // search from the first row below still finds it.
    if (sigue && !todas_.Eof() && Suya()) return;
    todas_.First();
    while (!todas_.Eof() && !Suya()) todas_.Next();
  }
  // Moves the shared cursor. The step that leaves this company lands on the first row of the next
  // one, and that is where the next run picks up.
  void Next() override { todas_.Next(); }
  // The end of the table is tested first, so no field is read once there is no row. The first row
  // of another company also ends the run, so rows of this company lying further on would be missed
  // if the table were not in company order.
  bool Eof() const override { return todas_.Eof() || !Suya(); }
  QVariant Value(const QString& field) const override { return todas_.Value(field); }
  QString Text(const QString& field) const override { return todas_.Text(field); }

 private:
  bool Suya() const { return todas_.Text(QStringLiteral("S_EMPRESA")) == empresa_; }
  // Not owned, and shared by the runs of all companies: each part must be fully prepared before
  // the next one starts to move it.
  platform::report::RowSource& todas_;
  QString empresa_;
  bool tras_anterior_;
};

// The general report over some rows: with companies, one company's rows
// (its group and footer), the report's footer on the last run only.
platform::report::PreparedReport ParteInformeGastos(const calc::CalcContext& ctx, const TCriteriosInformes& c,
                                                    const TTotalesInformeGastos& totales,
                                                    platform::report::RowSource& filas, bool empresas, bool ultima) {
  platform::report::Report r;
  r.SetSource(&filas);
  CabeceraInformeGastos(r, ctx, QStringLiteral("Informe General de Gastos"), EncabezadoGastos(c));
  if (empresas) {
    platform::report::Group& empresa = r.AddGroupByField("S_EMPRESA");
    empresa.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) { return v.Text("S_EMPRESA"); })
        .Bold()
        .PointSize(11);
    empresa.header.height = 7;
    // The lookup relies on TotalesListaGastos having walked these same rows beforehand; a company
    // it had not met would make at() throw. The lambda copies the totals, so it does not depend on
    // the caller's object.
    PieInformeGastos(empresa.footer, QStringLiteral("Totales Empresa"),
                     [totales](const RowView& v) { return totales.Empresas.at(v.Text("S_EMPRESA")); });
  }
  platform::report::Group& vehiculo = r.AddGroupByField("S_MATRICULA");
  vehiculo.repeat_header = true;
  platform::report::Band& cv = vehiculo.header;
  struct TDatoVehiculoGastos {
    const char* etiqueta;
    const char* campo;
    double x, ancho, rotulo;
  };
  // The last three numbers are the start, the whole width and the caption's part of it. For the
  // plate, the caption takes 0 to 20 and the value starts at 21 with 40 - 20 - 1 = 19 mm, ending
  // at 40, where the next pair begins.
  const TDatoVehiculoGastos datos[] = {{"Matrícula:", "S_MATRICULA", 0, 40, 20},
                                       {"Código:", "COD_UNIDAD", 40, 28, 15},
                                       {"Tipo:", "S_TIPO_VEHI", 68, 42, 12},
                                       {"Marca:", "S_MARCA", 110, 40, 14},
                                       {"Modelo:", "S_MODELO", 150, 40, 16}};
  for (const TDatoVehiculoGastos& d : datos) {
    cv.AddLabel({d.x, 1, d.rotulo, 5}, QString::fromUtf8(d.etiqueta)).Bold();
    cv.AddDataText({d.x + d.rotulo + 1, 1, d.ancho - d.rotulo - 1, 5}, QString::fromLatin1(d.campo));
  }
  cv.AddLabel({0, 8, 56, 5}, QStringLiteral("TAREA")).Bold();
  for (const TColumnaInformeGastos& col : kColumnasGastos) {
    cv.AddLabel({col.x, 8, col.ancho, 5}, QString::fromUtf8(col.titulo)).Bold().Align(Qt::AlignRight | Qt::AlignVCenter);
  }
  cv.AddLine({0, 13.5, 190, 13.5});
  cv.height = 15;
  // Looked up by company and plate even when the rows are not grouped by company, because that is
  // how the totals are keyed.
  PieInformeGastos(vehiculo.footer, QStringLiteral("Totales Vehículo"), [totales](const RowView& v) {
    return totales.Vehiculos.at({v.Text("S_EMPRESA"), v.Text("S_MATRICULA")});
  });
  platform::report::Band& d = r.Detail();
  d.AddDataText({0, 0, 56, 5}, QStringLiteral("S_TAREA"));
  for (const TColumnaInformeGastos& col : kColumnasGastos) {
    const QString campo = QString::fromLatin1(col.campo);
    d.AddExpression({col.x, 0, col.ancho, 5}, [campo](const RowView& v) {
       return CifraInformeGastos(v.Value(campo).toDouble());
     }).Align(Qt::AlignRight | Qt::AlignVCenter);
  }
  d.height = 5;
  NotasInformeGastos(d, 190);
  // The sums of the whole report would otherwise be printed at the end of every company's part.
  if (ultima) {
    PieInformeGastos(r.Summary(), QStringLiteral("Importe Total"),
                     [totales](const RowView&) { return totales.Informe; });
  }
  return r.Prepare();
}

}  // namespace

platform::report::PreparedReport InformeListaGastos(const calc::CalcContext& ctx, const TCriteriosInformes& c) {
  // Added up once and handed to every part, so the report total covers all companies although each
  // part sees only its own rows.
  const TTotalesInformeGastos totales = TotalesListaGastos(ctx);
  const std::string indice = IndiceListaGastos(ctx);
  // Without companies a single run covers the whole table. It counts as the last one, so it
  // carries the report's footer.
  if (indice != "Orden_Empre") {
    TTabla lista(ctx, TBase::Local, "ListaGastos");
    lista->SetIndexName(indice);
    platform::binding::TDataSetRows filas(lista.t());
    return ParteInformeGastos(ctx, c, totales, filas, false, true);
  }
  // Every company starts its own page: one run per company, its pages
  // joined and numbered on.
  std::vector<QString> empresas;
  {
    TTabla lista(ctx, TBase::Local, "ListaGastos");
    lista->SetIndexName(indice);
    for (lista->First(); !lista->Eof(); lista->Next()) {
      const QString e = calc::Texto(lista.Campo("S_EMPRESA"));
      // Only the last name is compared, which is enough because the index brings the rows of a
      // company together. The list keeps the order of the table, and the runs below depend on that
      // to go on from one company to the next.
      if (empresas.empty() || empresas.back() != e) empresas.push_back(e);
    }
  }
  // With no rows, one company with an empty name keeps the loop going round once, so a part is
  // still prepared.
  if (empresas.empty()) empresas.push_back({});
  TTabla lista(ctx, TBase::Local, "ListaGastos");
  lista->SetIndexName(indice);
  platform::binding::TDataSetRows todas(lista.t());
  platform::report::PreparedReport informe;
  for (std::size_t i = 0; i < empresas.size(); ++i) {
    // Only the first run starts from the top of the table; the later ones expect the cursor where
    // the previous part left it.
    TFilasEmpresaGastos filas(todas, empresas[i], i > 0);
    platform::report::PreparedReport parte =
        ParteInformeGastos(ctx, c, totales, filas, true, i + 1 == empresas.size());
    // The first part is taken over whole and its page numbers stay as they are. Only the pages of
    // later parts are renumbered.
    if (informe.pages.empty()) {
      informe = std::move(parte);
      continue;
    }
    for (platform::report::PreparedPage& pagina : parte.pages) {
      for (platform::report::DrawItem& item : pagina.items) {
        // Set before the page is appended, so the count is that of the pages already joined: after
        // a first part of 3 pages, the next page gets 3 + 1 = 4.
        if (item.type == platform::report::DrawItem::Type::PageNumber) item.page_number = informe.PageCount() + 1;
      }
      informe.pages.push_back(std::move(pagina));
    }
  }
  return informe;
}

platform::report::PreparedReport InformeListaGastosRepu(const calc::CalcContext& ctx, const TCriteriosInformes& c) {
  const TFormaInformeRepu forma = FormaInformeRepu(c.Orden);
  const TTotalesInformeRepu totales = TotalesListaRepu(ctx, c.Orden);
  // The lines carry only the codes of discount and tax; the rates to print are looked up in these
  // two maps.
  const std::map<int, double> descuentos = TasasInformeRepu(ctx, "Descuentos", "Descuento");
  const std::map<int, double> impuestos = TasasInformeRepu(ctx, "Impuestos", "Impuestos");
  TTabla lista(ctx, TBase::Local, "ListaRepu");
  lista->SetIndexName(forma.indice);
  platform::binding::TDataSetRows filas(lista.t());
  platform::report::Report r;
  // Set before CabeceraInformeGastos, which reads the paper width for the criteria label.
  r.page.orientation = QPageLayout::Landscape;
  r.SetSource(&filas);
  CabeceraInformeGastos(r, ctx, QStringLiteral("Gastos de Repuestos"), EncabezadoRepuestos(c));
  const char* grupo_campo = forma.grupo;
  // Groups by the printed text rather than the raw value, so the groups break exactly where the
  // keys of the totals change.
  platform::report::Group& grupo = r.AddGroup(QString::fromLatin1(grupo_campo), [grupo_campo](const RowView& v) {
    return TextoRepuInforme(v, grupo_campo);
  });
  grupo.repeat_header = true;
  platform::report::Band& gh = grupo.header;
  gh.AddExpression({0, 0, 277, 6}, [grupo_campo](const RowView& v) { return TextoRepuInforme(v, grupo_campo); })
      .Bold()
      .PointSize(11);
  struct TColumnaRepu {
    QString titulo;
    double x, ancho;
    std::vector<std::function<QString(const RowView&)>> valores;
    bool cifras;
  };
  // These three helpers return the function that prints one value of a column. They keep the field
  // name as a pointer, so it must be a literal or one of the names in the form.
  const auto campo = [](const char* c) { return [c](const RowView& v) { return TextoRepuInforme(v, c); }; };
  const auto cifra = [](const char* c, int decimales) {
    return [c, decimales](const RowView& v) {
      // A null prints blank, while a stored 0 prints as a figure.
      const QVariant x = v.Value(QString::fromLatin1(c));
      return x.isNull() ? QString() : common::FormatearNumero(x.toDouble(), decimales);
    };
  };
  const auto tasa = [](const std::map<int, double>& tasas, const char* c) {
    return [tasas, c](const RowView& v) {
      // A code without a rate in its table prints blank instead of 0, so a missing code can be
      // told from a rate of 0.
      const auto it = tasas.find(v.Value(QString::fromLatin1(c)).toInt());
      return it == tasas.end() ? QString() : common::FormatearNumero(it->second, 2);
    };
  };
  const std::vector<TColumnaRepu> columnas = {
      {QString::fromUtf8(forma.titulo1), 0, 40, {campo(forma.campo1a), campo(forma.campo1b)}, false},
      {QString::fromUtf8(forma.titulo2), 42, 80, {campo(forma.campo2a), campo(forma.campo2b)}, false},
      {QStringLiteral("TIPO / MEDIDA "), 124, 45, {campo("TIPO"), campo("MEDIDA")}, false},
      {QStringLiteral("CANT./PRECIO/IMPOR."), 171, 34, {cifra("CANTIDAD", 2), cifra("PRECIO", 2), cifra("IMPORTE", 2)},
       true},
      {QStringLiteral("%/DESTO/B. IMPO."), 207, 34,
       {tasa(descuentos, "TIPO_DESCUENTO"), cifra("DESCUENTO", 2), cifra("BASE_IMPONIBLE", 2)}, true},
      {QStringLiteral("%/IMPU./TOTAL"), 243, 34,
       {tasa(impuestos, "TIPO_IMPUESTO"), cifra("IMPUESTOS", 2), cifra("TOTAL", 2)}, true},
  };
  platform::report::Band& d = r.Detail();
  for (const TColumnaRepu& col : columnas) {
    const Qt::Alignment al = col.cifras ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
    gh.AddLabel({col.x, 7, col.ancho, 5}, col.titulo).Bold().Align(al);
    // The values of a column are stacked 5 mm apart. Three of them stand at 0, 5 and 10 and end at
    // 15, which the detail height of 16 set below has to hold; a fourth value would need a taller
    // band.
    double y = 0;
    for (const auto& valor : col.valores) {
      d.AddExpression({col.x, y, col.ancho, 5}, valor).Align(al);
      y += 5;
    }
  }
  gh.AddLine({0, 12.5, 277, 12.5});
  gh.height = 14;
  d.height = 16;
  NotasInformeGastos(d, 277);
  // A group that is not found prints zeros here, unlike the general report, whose lookups throw.
  PieInformeRepu(grupo.footer, QString::fromUtf8(forma.pie), [totales, grupo_campo](const RowView& v) {
    const auto it = totales.Grupos.find(TextoRepuInforme(v, grupo_campo));
    return it == totales.Grupos.end() ? TSumasInformeRepu{} : it->second;
  });
  PieInformeRepu(r.Summary(), QStringLiteral("Totales"), [totales](const RowView&) { return totales.Informe; });
  return r.Prepare();
}

// Fills the tables, then prints the one that was asked for. No report comes back when the user
// stops the run or when there is nothing to list, and only the second case shows a message. Other
// exceptions of the run pass through to the caller.
std::optional<platform::report::PreparedReport> ListarGastos(const calc::CalcContext& ctx,
                                                             const TCriteriosInformes& c, kit::IProgreso* progreso) {
  TResultadoGastos r;
  try {
    r = GenerarGastosMatriculas(ctx, c, progreso);
  } catch (const kit::ECanceladoProgreso&) {
    return std::nullopt;  // stopped by the user: its tables are left empty
  }
  const bool repuestos = c.TipoGastoVehi == TGastoVehi::Repuestos;
  // Counts the rows of the table about to be printed, so a parts run without part lines stops here
  // whatever the other table holds.
  if ((repuestos ? r.FilasRepu : r.FilasGastos) < 1) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"),
                           common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  return repuestos ? InformeListaGastosRepu(ctx, c) : InformeListaGastos(ctx, c);
}

}  // namespace vehreports
