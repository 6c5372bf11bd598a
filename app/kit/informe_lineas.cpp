/*
 * Turns a staged list of documents and their line tables into prepared pages, with the totals of
 * the footers that printed. InformeLineas opens the list and hands it to one TConstructor, whose
 * Imprimir cuts the rows into runs and counts each document's rows. Parte then builds and prepares
 * a report per run, and Imprimir joins the pages. Callbacks are wired first and run while a report
 * prepares: headers reset the shared totals in a_, details add each line to them and footers read
 * them by reference. Only a_.Informe carries on from one part to the next.
 */
#include "app/kit/informe_lineas.h"

#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/calc/tipos_importe.h"
#include "app/kit/lineas_documentos.h"
#include "app/shell/estado_programa.h"
#include "app/shell/line_money.h"
#include "common/controles_fecha.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/binding/dataset_rows.h"

namespace kit {

using platform::report::Band;
using platform::report::RowSource;
using platform::report::RowView;

// Adds figure by figure: a figure added to the struct has to be added here too, or the running
// totals would never pick it up.
TTotalesCoste& TTotalesCoste::operator+=(const TTotalesCoste& o) {
  Horas += o.Horas;
  Importe += o.Importe;
  Descuento += o.Descuento;
  Base += o.Base;
  Impuestos += o.Impuestos;
  Total += o.Total;
  return *this;
}

TTotalesInforme& TTotalesInforme::operator+=(const TTotalesInforme& o) {
  ManoObra += o.ManoObra;
  Materiales += o.Materiales;
  ExtManoObra += o.ExtManoObra;
  ExtMateriales += o.ExtMateriales;
  return *this;
}

namespace {

QString N2(double v) { return common::FormatearImporte(v); }
// A field that is empty or holds no number reads as 0, so its line still prints and adds nothing
// to a sum.
double Num(const RowView& v, const char* campo) { return v.Value(QString::fromLatin1(campo)).toDouble(); }
QString Fecha(const RowView& v, const char* campo) {
  return common::TextoFecha(v.Value(QString::fromLatin1(campo)).toDate());
}

// The lambda keeps the pointer, not a copy of the name, so campo has to outlive the report. The
// same holds for Texto and FechaDe.
std::function<QString(const RowView&)> Importe(const char* campo) {
  return [campo](const RowView& v) { return N2(Num(v, campo)); };
}
std::function<QString(const RowView&)> Texto(const char* campo) {
  return [campo](const RowView& v) { return v.Text(QString::fromLatin1(campo)); };
}
std::function<QString(const RowView&)> FechaDe(const char* campo) {
  return [campo](const RowView& v) { return Fecha(v, campo); };
}

// Which total a line's figures add to, and which figure a column is.
using TParte = TTotalesCoste TTotalesInforme::*;
using TSuma = double TTotalesCoste::*;

// A column of a line section: title, width (mm) and the text of a line; a
// summed column adds its field to `suma` of `parte` and shows that section
// total under it in the section's footer.
struct TColumna {
  const char* titulo;  // UTF-8
  double ancho;
  std::function<QString(const RowView&)> texto;
  // Decides the alignment of both the title and the lines: right for numbers, left for the rest.
  bool numero = true;
  const char* campo = nullptr;
  // Null marks a column that is shown but not summed. Once it is set, campo and suma must be set
  // too, because Seccion then reads all three.
  TParte parte = nullptr;
  TSuma suma = nullptr;
};
// The printed text and the sum read the same field, but the sum takes the unrounded value: two
// lines of 1.004 show 1.00 each and a section total of 2.01.
TColumna Suma(const char* titulo, double ancho, const char* campo, TParte parte, TSuma suma) {
  return {titulo, ancho, Importe(campo), true, campo, parte, suma};
}

// The running totals of one report run. Hours reach the group's labour
// total only; the company and report footers carry none.
struct TAcumulados {
  TTotalesInforme Seccion, Grupo, Empresa, Informe;
  TTotalesDocumento Documento, GrupoDocumento;
  // Adds one part of a line to every level at once. An external line of 3 hours gives 3 to
  // Seccion, Documento and GrupoDocumento, but 0 to Grupo, Empresa and Informe; a labour line's
  // hours reach Grupo as well.
  void Sumar(TParte parte, const TTotalesCoste& linea) {
    Seccion.*parte += linea;
    Documento.Totales.*parte += linea;
    GrupoDocumento.Totales.*parte += linea;
    TTotalesCoste sinHoras = linea;
    sinHoras.Horas = 0;
    Grupo.*parte += parte == &TTotalesInforme::ManoObra ? linea : sinHoras;
    Empresa.*parte += sinHoras;
    Informe.*parte += sinHoras;
  }
};

// A line section: heading and column titles, one line per row (its notes
// under it) adding its summed columns to the running totals, which start
// again with the section.
void Seccion(platform::report::SubDetail& s, const QString& titulo, std::span<const TColumna> columnas,
             double tamano, const char* notas, TAcumulados& a) {
  s.header.AddLabel({0, 0, 120, 5}, titulo).Bold();
  double x = 0;
  for (const TColumna& c : columnas) {
    const Qt::Alignment al = (c.numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    s.header.AddLabel({x, 5, c.ancho, 5}, QString::fromUtf8(c.titulo)).Bold().PointSize(tamano - 1).Align(al);
    s.detail.AddExpression({x, 0, c.ancho, 5}, c.texto).PointSize(tamano).Align(al);
    x += c.ancho;
  }
  s.header.height = 10;
  s.detail.height = 5;
  // The callbacks below keep their own copies: the bands print later, when the vector propia
  // builds its columns in is already gone.
  std::vector<TColumna> sumadas;
  std::vector<TParte> partes;
  for (const TColumna& c : columnas) {
    if (c.parte == nullptr) continue;
    sumadas.push_back(c);
    // Each part is listed once, however many columns feed it; a second entry would add the whole
    // line to the totals twice.
    if (std::find(partes.begin(), partes.end(), c.parte) == partes.end()) partes.push_back(c.parte);
  }
  // Restarts only the parts this section sums, so the labour section leaves the materials total
  // alone.
  s.header.before_print = [&a, partes](Band&, const RowView&) {
    for (TParte parte : partes) a.Seccion.*parte = {};
    return true;
  };
  // Gathers the line's figures first and then adds them part by part. A labour line makes one call
  // to Sumar; an external line makes two, one for its labour and one for its materials.
  s.detail.before_print = [&a, sumadas, partes](Band&, const RowView& v) {
    TTotalesInforme linea;
    for (const TColumna& c : sumadas) linea.*c.parte.*c.suma += Num(v, c.campo);
    for (TParte parte : partes) a.Sumar(parte, linea.*parte);
    return true;
  };
  Band& lineaNotas = s.detail.Child();
  lineaNotas.AddLabel({20, 0, 15, 5}, QStringLiteral("Notas:")).Bold();
  lineaNotas.AddDataText({35, 0, 240, 5}, QString::fromLatin1(notas)).Stretch();
  // An empty field name or a blank note hides this band. The name is dereferenced, so "no notes"
  // is "" and not null.
  lineaNotas.before_print = [notas](Band&, const RowView& fila) {
    return *notas != '\0' && !fila.Text(QString::fromLatin1(notas)).trimmed().isEmpty();
  };
}

// A footer line of a section: its caption, then the section total of each
// column summed into `parte`, under that column.
void AnadirSumas(Band& b, const QString& titulo, std::span<const TColumna> columnas, TParte parte,
                 const TAcumulados& a, double tamano) {
  b.AddLabel({0, 0, 40, 5}, titulo).Bold().PointSize(tamano);
  // Moves on over the unsummed columns too, which keeps each total under its own column: in colMo
  // the hours land at 20 + 50 = 70 mm, clear of the 40 mm caption.
  double x = 0;
  for (const TColumna& c : columnas) {
    if (c.parte == parte) {
      // The total is read when the footer prints, since at this point the section has not run yet;
      // hence the reference to a and the member pointer in place of a value.
      b.AddExpression({x, 0, c.ancho, 5}, [&a, parte, m = c.suma](const RowView&) { return N2(a.Seccion.*parte.*m); })
          .Bold()
          .PointSize(tamano)
          .Align(Qt::AlignRight | Qt::AlignVCenter);
    }
    x += c.ancho;
  }
  b.height = 6;
}

// A footer of five amounts, labour plus materials, under its columns.
void PieCombinado(Band& b, const TTextosPie& textos, const TTotalesInforme& t) {
  b.AddLabel({0, 0, 105, 5}, textos.Titulo).Bold();
  const TSuma sumas[] = {&TTotalesCoste::Importe, &TTotalesCoste::Descuento, &TTotalesCoste::Base,
                         &TTotalesCoste::Impuestos, &TTotalesCoste::Total};
  // Pairs the given columns with the figures in order and stops at the shorter list, so three
  // columns show amount, discount and base only.
  for (std::size_t i = 0; i < textos.Combinado.size() && i < std::size(sumas); ++i) {
    const auto [x, ancho] = textos.Combinado[i];
    b.AddExpression({x, 0, ancho, 5}, [&t, m = sumas[i]](const RowView&) { return N2(t.ManoObra.*m + t.Materiales.*m); })
        .Bold()
        .Align(Qt::AlignRight | Qt::AlignVCenter);
  }
  b.height = 6;
}

// Whether a footer printed only with a total has one.
bool ConTotal(const TTextosPie& textos, const TTotalesInforme& t) {
  // Plain captions print even at 0. The other footers test the sum, so labour of 50 with materials
  // of -50 counts as no total, and external work does not count at all.
  return (textos.Combinado.empty() && !textos.SoloConTotal) || t.ManoObra.Total + t.Materiales.Total != 0;
}

// A footer of totals: its title and the overall line, then four columns
// (labour, materials, external labour, external materials) of caption and
// figure; or the combined footer when its texts give its columns.
void PieTotales(Band& b, const TTextosPie& textos, const TTotalesInforme& t, bool horas) {
  // The combined layout has no hours line, so horas plays no part in it.
  if (!textos.Combinado.empty()) {
    PieCombinado(b, textos, t);
    return;
  }
  // In millimetres: four columns of 69 take 276, each with a caption of 42 and a figure of 25,
  // which leaves 2 between columns.
  constexpr double kFila = 3.8, kColumna = 69, kArriba = 6;
  // An amount as the footer shows it: empty, when asked, without a total.
  const auto importe = [&t, vacio = textos.VacioSinTotal](double v) {
    // A negative total blanks the amounts as well. External work is not looked at, so a footer
    // with external work alone prints blank throughout, its overall line included.
    return vacio && t.ManoObra.Total + t.Materiales.Total <= 0 ? QString() : N2(v);
  };
  b.AddLabel({0, 0, 80, 5}, textos.Titulo).Bold();
  b.AddLabel({kColumna * 3, 0, 42, 5}, textos.Total).Bold();
  b.AddExpression({kColumna * 3 + 42, 0, 25, 5}, [&t, importe](const RowView&) { return importe(t.Total()); })
      .Bold()
      .Align(Qt::AlignRight | Qt::AlignVCenter);
  struct TFila {
    QString etiqueta;
    const double* valor;
  };
  // The table is local, but the expressions copy its pointers, which lead into t: t has to outlive
  // the band and be reset in place. Null entries fill up the shorter columns.
  const TFila columnas[4][6] = {
      {{"Horas trabajo:", &t.ManoObra.Horas},
       {"Importe M. Obra", &t.ManoObra.Importe},
       {"Descuento M. Obra", &t.ManoObra.Descuento},
       {"Base Impon.  M. Obra", &t.ManoObra.Base},
       {"Impuestos M. Obra", &t.ManoObra.Impuestos},
       {"Total Mano de Obra", &t.ManoObra.Total}},
      {{"Importe Materiales", &t.Materiales.Importe},
       {"Descuento Materiales", &t.Materiales.Descuento},
       {"Base Impo. Materiales", &t.Materiales.Base},
       {"Impuestos Materiales", &t.Materiales.Impuestos},
       {"Total Materiales", &t.Materiales.Total},
       {QString(), nullptr}},
      {{"Trab.Ext. Importe MO", &t.ExtManoObra.Importe},
       {"Trab.Ext. Descto MO", &t.ExtManoObra.Descuento},
       {"Trab.Ext. Base Impo.MO", &t.ExtManoObra.Base},
       {"Trab. Ext. Impuestos MO", &t.ExtManoObra.Impuestos},
       {textos.ExtTotalManoObra, &t.ExtManoObra.Total},
       {QString(), nullptr}},
      {{"Trab.Ext. Importe Mat", &t.ExtMateriales.Importe},
       {"Trab.Ext. Descto Mat", &t.ExtMateriales.Descuento},
       {"Trab.Ext. Base Impo.Mat", &t.ExtMateriales.Base},
       {"Trab.Ext. Impuestos Mat", &t.ExtMateriales.Impuestos},
       {"Trab.Ext. Total Mat", &t.ExtMateriales.Total},
       {QString(), nullptr}},
  };
  for (int c = 0; c < 4; ++c) {
    int fila = 0;
    for (const TFila& f : columnas[c]) {
      // A skipped entry does not advance fila, so without the hours the labour column closes up
      // and its amount takes the first row, at 6 mm.
      if (f.valor == nullptr || (f.valor == &t.ManoObra.Horas && !horas)) continue;
      const double x = c * kColumna, y = kArriba + fila++ * kFila;
      b.AddLabel({x, y, 42, kFila}, f.etiqueta).PointSize(7);
      b.AddExpression({x + 42, y, 25, kFila}, [importe, v = f.valor](const RowView&) { return importe(*v); })
          .PointSize(7)
          .Align(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  // Leaves room for six rows whether or not the hours print: 6 + 6 * 3.8 + 1 = 29.8 mm.
  b.height = kArriba + 6 * kFila + 1;
}

// One run of the report. The bands' callbacks reach the options, totals and footer records through
// this pointer, so the object must stay where it is while Parte prints.
class TConstructor {
 public:
  TConstructor(const calc::CalcContext& ctx, const TOpcionesInformeLineas& o)
      : ctx_(ctx),
        o_(o),
        manoObra_(Abrir(ctx, calc::TBase::Principal, o.TablaManoObra)),
        materiales_(Abrir(ctx, calc::TBase::Principal, o.TablaMateriales)),
        externos_(Abrir(ctx, calc::TBase::Principal, o.TablaTrabajoExterno)) {
    // Keeps the order of o_.Tareas, because Parte pairs the two lists by index.
    for (const TSeccionTareas& s : o_.Tareas) tareas_.push_back(Abrir(ctx, s.Base, s.Tabla));
    // Over a server the line tables open in one request.
    std::vector<engine::TEngineTable*> tablas;
    // A section without a table is null here and stays out of the request.
    for (calc::TTabla* t : {manoObra_.get(), materiales_.get(), externos_.get()}) {
      if (t != nullptr) tablas.push_back(&t->t());
    }
    for (const auto& t : tareas_) {
      if (t != nullptr) tablas.push_back(&t->t());
    }
    engine::TEngineTable::OpenTogether(tablas, [](engine::TEngineTable& t) { t.Open(); });
  }

  // Goes through the list twice before printing, once to cut it into runs and once to count each
  // document's rows, as Parte relies on both. An object serves one call: a_.Informe and veces_ are
  // not reset, and pies_ is moved out at the end.
  TInformeLineas Imprimir(engine::TEngineTable& lista) {
    // The company runs in the printing order: with the heading each starts
    // its own page.
    std::vector<std::pair<int, int>> tramos;
    int fila = 0;
    QString anterior;
    for (lista.First(); !lista.Eof(); lista.Next(), ++fila) {
      const QString empresa = calc::Texto(lista.FieldByName(calc::Ansi(o_.CampoEmpresa)));
      // Each run is its first row, from 0, and its number of rows: companies A, A, B give {0, 2}
      // and {2, 1}. A company that comes back after another starts a new run, so the list has to
      // be in company order. Without the company heading all rows form a single run.
      if (tramos.empty() || (o_.CabeceraEmpresa && empresa != anterior)) tramos.push_back({fila, 0});
      ++tramos.back().second;
      anterior = empresa;
    }
    // An empty list still makes one run without rows, so that Parte is called once, as the last
    // part, and the report's own footer gets its chance to print.
    if (tramos.empty()) tramos.push_back({0, 0});
    platform::binding::TDataSetRows todas(lista);
    // The documents whose lines print, as each section links to them.
    for (todas.First(); !todas.Eof(); todas.Next()) {
      const QVariant propietario = todas.Value(o_.CampoPropietario);
      if (!propietario.isValid() || propietario.toInt() <= 0) continue;
      // Counts by owner and code together, so equal codes of two owners stay apart. A document
      // staged on two rows counts 2, which keeps its lines until the second has printed.
      ++veces_[{propietario.toInt(), todas.Value(o_.CampoClave).toInt()}];
    }
    TInformeLineas informe;
    for (std::size_t i = 0; i < tramos.size(); ++i) {
      // The company's rows read from its first: skipping the rows before
      // it one by one would make the run grow with companies times rows.
      std::vector<std::int64_t> numeros(static_cast<std::size_t>(tramos[i].second));
      // Fills in consecutive row numbers: the run {2, 3} reads rows 2, 3 and 4.
      std::iota(numeros.begin(), numeros.end(), std::int64_t{tramos[i].first});
      platform::binding::TDataSetRows filas(lista, std::move(numeros));
      // Only the last part may print the report's totals, which by then hold those of the earlier
      // parts too.
      platform::report::PreparedReport parte = Parte(filas, i + 1 == tramos.size());
      if (informe.Paginas.pages.empty()) {
        informe.Paginas = std::move(parte);
        continue;
      }
      for (platform::report::PreparedPage& pagina : parte.pages) {
        for (platform::report::DrawItem& item : pagina.items) {
          // Each part numbers its pages from its own start, so they are renumbered before joining:
          // after 3 pages, the next one has PageCount() + 1 = 4. The number is set before the page
          // is pushed, while the count still leaves it out.
          if (item.type == platform::report::DrawItem::Type::PageNumber) item.page_number = informe.Paginas.PageCount() + 1;
        }
        informe.Paginas.pages.push_back(std::move(pagina));
      }
    }
    // Taken after the last part, as every part adds its footers to the same list.
    informe.Pies = std::move(pies_);
    // The parts share one reader per table, so this sum does not grow with the number of
    // companies.
    for (const auto& tabla : lineas_) informe.PasadasLineas += tabla.second->Pasadas();
    return informe;
  }

 private:
  // The field holds the code of a rate, not the percentage; tasas_ looks it up among the taxes or
  // the discounts, as impuesto says.
  double Tipo(bool impuesto, const RowView& v, const char* campo) {
    const int codigo = v.Value(QString::fromLatin1(campo)).toInt();
    return app::shell::Real(impuesto ? tasas_.Impuesto(codigo) : tasas_.Descuento(codigo));
  }
  std::function<QString(const RowView&)> Porcentaje(bool impuesto, const char* campo) {
    return [this, impuesto, campo](const RowView& v) { return N2(Tipo(impuesto, v, campo)); };
  }

  // A module's column as the sections draw it (its sum goes to `parte`).
  TColumna Columna(const TColumnaSeccion& c, TParte parte) {
    using K = TColumnaSeccion::TClase;
    // Starts as left-aligned text; the cases below replace the text function and turn to right
    // alignment where the class is numeric.
    TColumna r{c.Titulo, c.Ancho, Texto(c.Campo), false};
    switch (c.Clase) {
      case K::Texto:
        break;
      case K::Fecha:
        r.texto = FechaDe(c.Campo);
        break;
      case K::Entero:
        r.texto = [campo = c.Campo](const RowView& v) { return common::FormatearNumero(Num(v, campo), 0); };
        r.numero = true;
        break;
      case K::Importe:
        r.texto = Importe(c.Campo);
        r.numero = true;
        break;
      case K::TasaDescuento:
      case K::TasaImpuesto:
        r.texto = Porcentaje(c.Clase == K::TasaImpuesto, c.Campo);
        r.numero = true;
        break;
    }
    // The sum reads the field itself, whatever the class shows: on a rate column it would add up
    // codes, so Suma belongs on fields that hold the figure.
    if (c.Suma != nullptr) {
      r.campo = c.Campo;
      r.parte = parte;
      r.suma = c.Suma;
    }
    return r;
  }

  // A section's table with the run's lines, read once for the whole run
  // (every company's part shares them), each document's in the section's
  // order `orden`. Only the printed documents' lines are kept, which the
  // pages hold anyway, and a document's go once its last staged row has
  // printed, so the run holds the lines of the pages to come only.
  TLineasDocumentos& Lineas(calc::TTabla& tabla, const QString& orden) {
    // The reference points into the map, so filling l stores the reader for the later parts. The
    // order counts on the first call for a table only; after that the existing reader is returned
    // as it is.
    std::unique_ptr<TLineasDocumentos>& l = lineas_[&tabla];
    if (l == nullptr) {
      l = std::make_unique<TLineasDocumentos>(tabla.t(), o_.CampoPropietarioLinea,
                                              o_.CampoClaveLinea.isEmpty() ? o_.CampoClave : o_.CampoClaveLinea,
                                              QString(), orden);
      // Needs the complete counts, which Imprimir gathers before its first call to Parte.
      l->Documentos(veces_);
    }
    return *l;
  }

  // Stores a copy of the totals, because a_ restarts with the next group or company. It is called
  // once a footer has passed its conditions, so a suppressed footer leaves no record.
  void Pie(TPieInforme::TNivel nivel, QString clave, const TTotalesInforme& t, double dias = 0) {
    pies_.push_back({nivel, std::move(clave), t, dias});
  }

  // Builds a fresh report over one run of rows, from the outer groups to the sections, and
  // prepares it before returning. The callbacks use filas and the readers in lineas_, which
  // therefore have to last until Prepare ends.
  platform::report::PreparedReport Parte(RowSource& filas, bool ultima) {
    using platform::report::SubDetail;
    platform::report::Report r;
    r.title = o_.Titulo;
    r.page.orientation = QPageLayout::Landscape;
    r.SetSource(&filas);
    r.SetPrintTime(ctx_.estado->Reloj.Ahora());
    if (o_.Cabecera) o_.Cabecera(r);

    // Company: heading (when it prints) and footer; its totals restart.
    platform::report::Group& empresa = r.AddGroupByField(o_.CampoEmpresa);
    empresa.header.AddExpression({0, 0, 200, 7}, [this](const RowView& v) { return v.Text(o_.CampoEmpresa); })
        .Bold()
        .PointSize(12);
    empresa.header.height = 8;
    // The reset sits in the callback so that it happens for each company even with the heading
    // off; the returned value only decides whether the band prints.
    empresa.header.before_print = [this](Band&, const RowView&) {
      a_.Empresa = {};
      return o_.CabeceraEmpresa;
    };
    // The footer keeps a reference to a_.Empresa and reads it when it prints, so at this point its
    // figures do not matter.
    PieTotales(empresa.footer, o_.PieEmpresaTextos, a_.Empresa, false);
    empresa.footer.enabled = true;
    // A company that heads its rows starts on a page of its own.
    empresa.new_page_after_footer = o_.CabeceraEmpresa;
    empresa.footer.before_print = [this](Band&, const RowView& v) {
      if (!o_.PieEmpresa || !ConTotal(o_.PieEmpresaTextos, a_.Empresa)) return false;
      Pie(TPieInforme::TNivel::Empresa, v.Text(o_.CampoEmpresa), a_.Empresa);
      return true;
    };

    // The group: its heading again at the top of each page its documents
    // go on to.
    platform::report::Group& grupo = r.AddGroupByField(o_.CampoGrupo);
    if (o_.CabeceraGrupo) o_.CabeceraGrupo(grupo.header);
    // Both sets restart, whichever of them the footer below was drawn over.
    grupo.header.before_print = [this](Band&, const RowView&) {
      a_.Grupo = {};
      a_.GrupoDocumento = {};
      return true;
    };
    grupo.repeat_header = true;
    if (o_.PieGrupoDocumento) {
      o_.PieGrupoDocumento(grupo.footer, a_.GrupoDocumento);
    } else {
      PieTotales(grupo.footer, o_.PieGrupo, a_.Grupo, true);
    }
    grupo.footer.enabled = true;
    grupo.footer.before_print = [this](Band&, const RowView& v) {
      // A footer drawn by the module prints and is recorded whatever its totals are; the standard
      // one has to pass ConTotal first.
      if (o_.PieGrupoDocumento) {
        Pie(TPieInforme::TNivel::Grupo, v.Text(o_.CampoGrupo), a_.GrupoDocumento.Totales, a_.GrupoDocumento.Dias);
      } else {
        if (!ConTotal(o_.PieGrupo, a_.Grupo)) return false;
        Pie(TPieInforme::TNivel::Grupo, v.Text(o_.CampoGrupo), a_.Grupo);
      }
      return true;
    };

    // The document: its footer's totals restart with it.
    if (o_.PieDocumento) {
      // The group exists for its footer alone. Without PieDocumento nothing reads a_.Documento, so
      // it then need not restart.
      platform::report::Group& documento = r.AddGroupByField(o_.CampoClave);
      // Returning false keeps the heading off the page; the callback is there for the reset.
      documento.header.before_print = [this](Band&, const RowView&) {
        a_.Documento = {};
        return false;
      };
      o_.PieDocumento(documento.footer, a_.Documento);
      documento.footer.enabled = true;
      documento.footer.before_print = [this](Band&, const RowView& v) {
        pies_.push_back({TPieInforme::TNivel::Documento, v.Text(o_.CampoClave), a_.Documento.Totales,
                         a_.Documento.Dias});
        return true;
      };
    }

    // The document's band.
    if (o_.Documento) o_.Documento(r.Detail());

    // The sections, each over the document's rows of its table.
    // A section's rows: none while it is off or for a staged row without
    // an owner.
    // The sections that print: their lines are read together before the
    // first document (one exchange for every table's filter).
    std::vector<TLineasDocumentos*> leidas;
    auto sub = [&r, &leidas, this](const QString& nombre, calc::TTabla& tabla, bool activa,
                          const QString& orden) -> SubDetail& {
      // A section that is off still gets a reader, as the report needs a row source for it, but it
      // does not join leidas and so is not read ahead.
      TLineasDocumentos& lineas = Lineas(tabla, orden);
      if (activa) leidas.push_back(&lineas);
      // Moves the section to the lines of the current staged row. The owner test is the one
      // Imprimir counts with, so any document asked for here has its entry in veces_.
      return r.AddSubDetail(nombre, &lineas, [&lineas, activa, this](const RowView& registro) {
        const QVariant propietario = registro.Value(o_.CampoPropietario);
        if (!activa || !propietario.isValid() || propietario.toInt() <= 0) {
          lineas.Ninguno();
          return;
        }
        lineas.Documento(propietario.toInt(), registro.Value(o_.CampoClave).toInt());
      });
    };
    for (std::size_t i = 0; i < tareas_.size(); ++i) {
      const TSeccionTareas& t = o_.Tareas[i];
      SubDetail& s = sub(t.Nombre, *tareas_[i], true, t.Orden);
      s.header.AddLabel({10, 0, 120, 5}, t.Titulo).Bold();
      s.header.height = 5;
      s.detail.AddDataText({15, 0, 150, 5}, t.Campo);
      s.detail.height = 5;
    }

    using T = TTotalesInforme;
    using C = TTotalesCoste;
    // Prices and rates are shown without a sum, as adding them up would mean nothing. The widths
    // come to 262 mm.
    const TColumna colMo[] = {{"FECHA", 20, FechaDe("FECHA"), false},
                              {"OPERARIO", 50, Texto("S_OPERARIO"), false},
                              Suma("HORAS", 18, "HORAS_TRABAJO", &T::ManoObra, &C::Horas),
                              {"PRECIO", 20, Importe("PRECIO_HORA")},
                              Suma("IMPORTE", 22, "IMPORTE", &T::ManoObra, &C::Importe),
                              {"% DESCTO", 17, Porcentaje(false, "TIPO_DESCUENTO")},
                              Suma("DESCUENTO", 22, "DESCUENTO", &T::ManoObra, &C::Descuento),
                              Suma("BASE IMPONIBLE", 27, "BASE_IMPONIBLE", &T::ManoObra, &C::Base),
                              {"% APLICADO", 20, Porcentaje(true, "TIPO_IMPUESTO")},
                              Suma("IMPUESTOS", 22, "IMPUESTOS", &T::ManoObra, &C::Impuestos),
                              Suma("TOTAL", 24, "TOTAL", &T::ManoObra, &C::Total)};
    // A section the module lays out: its columns, notes and footer rule.
    auto propia = [this](SubDetail& s, const TSeccionLineas& seccion, TParte parte, const QString& pie) {
      std::vector<TColumna> columnas;
      for (const TColumnaSeccion& c : seccion.Columnas) columnas.push_back(Columna(c, parte));
      Seccion(s, seccion.Titulo, columnas, 8, seccion.Notas, a_);
      AnadirSumas(s.footer, pie, columnas, parte, a_, 8);
      // Total is filled only by a column that sums into it. A layout with this rule needs such a
      // column, or its footer never prints; the group and company footers test the same figure.
      if (seccion.PieSoloConTotal) {
        s.footer.before_print = [this, parte](Band&, const RowView&) { return (a_.Seccion.*parte).Total != 0; };
      }
    };
    // The module's layout takes the place of the standard one, and without a table neither is
    // made. The option o_.ManoObra only switches the rows off, which keeps them out of all totals.
    if (manoObra_ && o_.SeccionManoObra) {
      propia(sub(QStringLiteral("ManoObra"), *manoObra_, o_.ManoObra, o_.OrdenManoObra), *o_.SeccionManoObra,
             &T::ManoObra, QStringLiteral("Totales Mano de Obra"));
    } else if (manoObra_) {
      SubDetail& mo = sub(QStringLiteral("ManoObra"), *manoObra_, o_.ManoObra, o_.OrdenManoObra);
      Seccion(mo, QStringLiteral(" MANO DE OBRA"), colMo, 8, "NOTAS", a_);
      AnadirSumas(mo.footer, QStringLiteral("Totales Mano de Obra"), colMo, &T::ManoObra, a_, 8);
    }

    // The same figures as labour but for the hours, which stay at 0 for materials here. The twelve
    // columns take 273 mm.
    const TColumna colMat[] = {{"FECHA", 20, FechaDe("FECHA"), false},
                               {"MATERIAL", 48, Texto("REPUESTOS"), false},
                               {"REFERENCIA", 27, Texto("REFERENCIA"), false},
                               {"CANTIDAD", 18, Importe("CANTIDAD")},
                               {"PRECIO", 19, Importe("PRECIO")},
                               Suma("IMPORTE", 21, "IMPORTE", &T::Materiales, &C::Importe),
                               {"% DCTO.", 15, Porcentaje(false, "TIPO_DESCUENTO")},
                               Suma("DESCTO.", 20, "DESCUENTO", &T::Materiales, &C::Descuento),
                               Suma("BASE IMPONIBLE", 26, "BASE_IMPONIBLE", &T::Materiales, &C::Base),
                               {"% APLIC.", 15, Porcentaje(true, "TIPO_IMPUESTO")},
                               Suma("IMPUESTOS", 21, "IMPUESTOS", &T::Materiales, &C::Impuestos),
                               Suma("TOTAL", 23, "TOTAL", &T::Materiales, &C::Total)};
    if (materiales_ && o_.SeccionMateriales) {
      propia(sub(QStringLiteral("Materiales"), *materiales_, o_.Materiales, o_.OrdenMateriales),
             *o_.SeccionMateriales, &T::Materiales, QStringLiteral("Total Materiales"));
    } else if (materiales_) {
      SubDetail& mat = sub(QStringLiteral("Materiales"), *materiales_, o_.Materiales, o_.OrdenMateriales);
      Seccion(mat, QStringLiteral(" MATERIALES EMPLEADOS"), colMat, 8, "NOTAS", a_);
      AnadirSumas(mat.footer, QStringLiteral("Total Materiales"), colMat, &T::Materiales, a_, 8);
    }

    // External work: the record's labour and material parts apart; their
    // footer is the record's sums of both.
    const TColumna colExt[] = {{"TALLER", 25, Texto("S_TALLER"), false},
                               {"SALIDA", 15, FechaDe("FECHA_INI"), false},
                               {"ENTRADA", 15, FechaDe("FECHA_FIN"), false},
                               Suma("HORAS", 12, "HORAS_TALLER", &T::ExtManoObra, &C::Horas),
                               {"PRECIO H.", 13, Importe("PRECIO_HORA")},
                               Suma("M. OBRA", 15, "IMPORTE_MOB", &T::ExtManoObra, &C::Importe),
                               {"% DESCTO.", 12, Porcentaje(false, "TIPO_DESCTO_MOB")},
                               Suma("DESCTO.", 13, "DESCUENTO_MOB", &T::ExtManoObra, &C::Descuento),
                               Suma("BASE IMPO", 15, "BASE_IMPONIBLE_MOB", &T::ExtManoObra, &C::Base),
                               {"%APLICADO", 13, Porcentaje(true, "TIPO_IMPU_MOB")},
                               Suma("IMPUESTOS", 14, "IMPUESTOS_MOB", &T::ExtManoObra, &C::Impuestos),
                               Suma("TOTAL M.O.", 15, "TOTAL_MOB", &T::ExtManoObra, &C::Total),
                               Suma("MATERIALES", 16, "IMPORTE_MAT", &T::ExtMateriales, &C::Importe),
                               {"% DESCTO.", 12, Porcentaje(false, "TIPO_DESCTO_MAT")},
                               Suma("DESCTO.", 13, "DESCUENTO_MAT", &T::ExtMateriales, &C::Descuento),
                               Suma("BASE IMPO", 15, "BASE_IMPONIBLE_MAT", &T::ExtMateriales, &C::Base),
                               {"%APLICADO", 13, Porcentaje(true, "TIPO_IMPU_MAT")},
                               Suma("IMPUESTOS", 14, "IMPUESTOS_MAT", &T::ExtMateriales, &C::Impuestos),
                               Suma("TOTAL MAT.", 15, "TOTAL_MAT", &T::ExtMateriales, &C::Total)};
    if (externos_) {
      SubDetail& ext = sub(QStringLiteral("TrabajosExternos"), *externos_, true, o_.OrdenTrabajoExterno);
      Seccion(ext, QStringLiteral("TRABAJOS EXTERNOS"), colExt, 6, "TRABAJO", a_);
      // Wraps the callback Seccion has just set, so this must come after that call. Leaving out
      // sumar would lose the line's amounts from every total.
      ext.detail.before_print = [this, sumar = ext.detail.before_print](Band& b, const RowView& v) {
        const QDate entra = v.Value(QStringLiteral("FECHA_INI")).toDate();
        const QDate sale = v.Value(QStringLiteral("FECHA_FIN")).toDate();
        if (entra.isValid() && sale.isValid()) {
          // Whole days between the two dates: from the 3rd to the 7th adds 4, and the same day
          // adds 0. An end before the start subtracts. Both totals are kept because either footer
          // may show them.
          a_.Documento.Dias += entra.daysTo(sale);
          a_.GrupoDocumento.Dias += entra.daysTo(sale);
        }
        return sumar(b, v);
      };
      AnadirSumas(ext.footer, QStringLiteral("Totales M.O."), colExt, &T::ExtManoObra, a_, 6);
      // The materials sums go on a second footer line, since they belong to another part of the
      // same columns.
      AnadirSumas(ext.footer.Child(), QStringLiteral("Totales MAT."), colExt, &T::ExtMateriales, a_, 6);
    }

    // The report's totals, after the last company.
    PieTotales(r.Summary(), o_.PieInforme, a_.Informe, false);
    // Labour and materials are tested apart, so 20 of materials prints the footer even beside
    // labour of -50, while external work alone does not. A combined footer skips this test, but it
    // too waits for the last part.
    r.Summary().before_print = [this, ultima](Band&, const RowView&) {
      const bool siempre = !o_.PieInforme.Combinado.empty();
      if (!ultima || (!siempre && a_.Informe.ManoObra.Total <= 0 && a_.Informe.Materiales.Total <= 0)) return false;
      Pie(TPieInforme::TNivel::Informe, QString(), a_.Informe);
      return true;
    };
    // Has to come after all the sections have been added, when leidas is complete, and before
    // Prepare, which asks for the first document's lines.
    TLineasDocumentos::LeerJuntas(leidas);
    return r.Prepare();
  }

  // A copy, declared before tasas_, which is built from it.
  calc::CalcContext ctx_;
  TOpcionesInformeLineas o_;
  // An empty name gives null, which is how the rest of the class knows that a section has no
  // table.
  static std::unique_ptr<calc::TTabla> Abrir(const calc::CalcContext& ctx, calc::TBase base, const std::string& tabla) {
    return tabla.empty() ? nullptr : std::make_unique<calc::TTabla>(ctx, base, tabla, false);
  }

  std::unique_ptr<calc::TTabla> manoObra_, materiales_, externos_;
  std::vector<std::unique_ptr<calc::TTabla>> tareas_;
  // The bands hold references into this, so its parts are reset by assigning to them and the
  // object itself is never replaced.
  TAcumulados a_;
  calc::TTasas tasas_{ctx_};
  std::vector<TPieInforme> pies_;
  std::map<TLineasDocumentos::TClave, int> veces_;  // staged rows per document
  // Keyed by the table's address and declared after the tables, so the readers are destroyed
  // before the tables they read. The pointers keep each reader in place while callbacks refer to
  // it.
  std::map<const calc::TTabla*, std::unique_ptr<TLineasDocumentos>> lineas_;
};

}  // namespace

TInformeLineas InformeLineas(const calc::CalcContext& ctx, const TOpcionesInformeLineas& opciones,
                             const QString& indice) {
  calc::TTabla lista(ctx, calc::TBase::Local, opciones.Lista);
  // Set before anything is read: Imprimir finds its runs by comparing neighbouring rows, and the
  // row numbers it hands out hold for this order only.
  if (!indice.isEmpty()) lista->SetIndexName(calc::Ansi(indice));
  TConstructor constructor(ctx, opciones);
  return constructor.Imprimir(lista.t());
}

}  // namespace kit
