/*
 * Shows one archived maintenance record read-only, in tabs for tasks, labour, materials and notes.
 * The record comes from the screen's page object, and Pintar runs again whenever the screen's grid
 * changes row. Labour and materials are shown one line at a time: a hidden table holds the lines,
 * a navigator moves its current row, and a handler copies that row into the fields. Pintar
 * therefore only refills the hidden tables and selects their first row.
 */
#include "app/equipment/forms/form_ver_datos_histo_mantto_equi.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/kit/forms/navegador_rejilla.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace equipos {

namespace {

// These two titles are also markers: a column whose title equals one of them gets a text box or
// the SI/NO buttons instead of a line edit. The comparison is exact, spaces included.
const QString kNotasVerHistoEqui = QStringLiteral("Notas");
const QString kAlmacenVerHistoEqui = QStringLiteral(" Descontar de Almacén ");

QTableWidget* ListaTareasVerHistoEqui(const char* nombre, const QString& titulo) {
  auto* g = new QTableWidget;
  g->setObjectName(QLatin1String(nombre));
  app::lists::PrepararRejillaLineas(*g, {titulo});
  return g;
}

QGroupBox* ConTituloVerHistoEqui(const QString& titulo, QWidget* w) {
  auto* caja = new QGroupBox(titulo);
  auto* capa = new QVBoxLayout(caja);
  capa->addWidget(w);
  return caja;
}

// The page of one line at a time: its navigator above a panel (`panel`,
// disabled: nothing edits) of caption/field pairs in `columnas` columns,
// the notes below them.
QWidget* FichaVerHistoEqui(TFichaLineaHistoEqui& f, const char* panel, const char* navegador,
                           const QStringList& titulos, int columnas) {
  auto* pagina = new QWidget;
  auto* capa = new QVBoxLayout(pagina);
  // This table is never seen. It stores the lines and the current position, which is what the
  // navigator moves and the fields follow.
  f.Filas = new QTableWidget(pagina);
  f.Filas->setObjectName(QLatin1String(panel) + QStringLiteral("Filas"));
  app::lists::PrepararRejillaLineas(*f.Filas, titulos);
  f.Filas->hide();
  capa->addWidget(kit::NavegadorRejilla(pagina, *f.Filas, navegador), 0, Qt::AlignLeft);
  auto* datos = new QWidget;
  datos->setObjectName(QLatin1String(panel));
  auto* rejilla = new QGridLayout(datos);
  int n = 0;
  for (int c = 0; c < titulos.size(); ++c) {
    const QString& t = titulos[c];
    if (t == kNotasVerHistoEqui) {
      f.ColNotas = c;
      // A null placeholder keeps Campos at one entry per column, so the handler below can use the
      // column number as the index.
      f.Campos.push_back(nullptr);
      continue;
    }
    if (t == kAlmacenVerHistoEqui) {
      f.ColAlmacen = c;
      f.Campos.push_back(nullptr);
      continue;
    }
    auto* e = new QLineEdit(datos);
    e->setObjectName(t);
    e->setReadOnly(true);
    f.Campos.push_back(e);
    // `n` counts only the ordinary fields, so special columns leave no gap. Each field takes two
    // grid cells, caption and edit: with 3 columns, n = 4 gives row 1 and cells 2 and 3.
    const int fila = n / columnas, col = (n % columnas) * 2;
    rejilla->addWidget(new QLabel(t, datos), fila, col);
    rejilla->addWidget(e, fila, col + 1);
    ++n;
  }
  // Division rounded up, giving the first free row below the fields: the 17 ordinary material
  // fields in 3 columns fill rows 0 to 5, so (17 + 2) / 3 = 6 is the row for the group.
  const int abajo = (n + columnas - 1) / columnas;
  if (f.ColAlmacen >= 0) {
    auto* grupo = new QGroupBox(kAlmacenVerHistoEqui, datos);
    grupo->setObjectName("RgDescontarAlmacen");
    auto* capa_grupo = new QHBoxLayout(grupo);
    f.Si = new QRadioButton(QStringLiteral("SI"), grupo);
    f.No = new QRadioButton(QStringLiteral("NO"), grupo);
    auto* botones = new QButtonGroup(grupo);
    botones->addButton(f.Si, 0);
    botones->addButton(f.No, 1);
    capa_grupo->addWidget(f.Si);
    capa_grupo->addWidget(f.No);
    rejilla->addWidget(grupo, abajo, 0, 1, columnas * 2);
  }
  capa->addWidget(datos);
  if (f.ColNotas >= 0) {
    f.Notas = new QPlainTextEdit(datos);
    f.Notas->setObjectName(QLatin1String(panel) + kNotasVerHistoEqui);
    f.Notas->setReadOnly(true);
    // The group box becomes the parent of the notes, which takes them out of `datos`. Disabling
    // that panel therefore does not reach them, and long notes can still be scrolled and selected.
    capa->addWidget(ConTituloVerHistoEqui(kNotasVerHistoEqui, f.Notas), 1);
  } else {
    capa->addStretch(1);
  }
  datos->setEnabled(false);
  // The fields follow the line the navigator stands on.
  QObject::connect(f.Filas, &QTableWidget::currentCellChanged, pagina, [&f](int fila) {
    // `f` is captured by reference, so it has to live as long as the page; the callers pass
    // members of the dialog. Row -1 gives empty text for each column, which clears the whole
    // sheet.
    for (int c = 0; c < f.Filas->columnCount(); ++c) {
      const QTableWidgetItem* celda = fila >= 0 ? f.Filas->item(fila, c) : nullptr;
      const QString texto = celda != nullptr ? celda->text() : QString();
      if (c == f.ColNotas && f.Notas != nullptr) {
        f.Notas->setPlainText(texto);
      } else if (c == f.ColAlmacen && f.Si != nullptr) {
        // Neither checked without a line.
        f.Si->group()->setExclusive(false);
        // Exclusivity is off at this point because an exclusive group does not let its checked
        // button be unchecked, and the answer of the previous line would remain when the new text
        // is empty.
        f.Si->setChecked(texto == QLatin1String("SI"));
        f.No->setChecked(texto == QLatin1String("NO"));
        f.Si->group()->setExclusive(true);
      } else if (f.Campos[c] != nullptr) {
        f.Campos[c]->setText(texto);
        // After setText the cursor is at the end, which would scroll a long value out of view from
        // its beginning.
        f.Campos[c]->setCursorPosition(0);
      }
    }
  });
  return pagina;
}

// Replaces the lines and makes the fields follow. Qt reports the current cell only when it
// changes, so it is moved to -1 first; selecting row 0 then counts as a change even if row 0 was
// current before.
void LlenarFichaVerHistoEqui(TFichaLineaHistoEqui& f, const std::vector<QStringList>& filas) {
  app::lists::VaciarRejillaLineas(*f.Filas);
  for (const QStringList& fila : filas) app::lists::AnadirFilaLinea(*f.Filas, 0, fila);
  f.Filas->setCurrentCell(-1, -1);
  f.Filas->setCurrentCell(filas.empty() ? -1 : 0, filas.empty() ? -1 : 0);
  // With no lines the current cell may already have been -1 and no signal would come, so it is
  // emitted by hand to empty the fields.
  if (filas.empty()) emit f.Filas->currentCellChanged(-1, -1, -1, -1);
}

}  // namespace

// `registros` is the calling screen's own grid, not a copy: moving through the records here also
// moves the screen's current row.
TFormVerDatosHistoManttoEqui::TFormVerDatosHistoManttoEqui(const TPaginaHistoManttoEqui& pagina,
                                                           QTableWidget& registros, QWidget* owner)
    : tFormBase(owner), pagina_(pagina) {
  setObjectName("FormVerDatosHistoManttoEqui");
  setWindowTitle(QStringLiteral("Histórico de Mantenimiento"));
  resize(900, 560);
  auto* raiz = new QVBoxLayout(this);
  PcMantto = new QTabWidget(this);
  PcMantto->setObjectName("PcMantto");
  raiz->addWidget(PcMantto, 1);

  auto* tareas = new QWidget;
  auto* capa = new QVBoxLayout(tareas);
  // The navigator moves through the screen's records; the view follows.
  capa->addWidget(kit::NavegadorRejilla(tareas, registros, "NavHistoManttoEqui"), 0, Qt::AlignLeft);
  auto* datos = new QWidget;
  datos->setObjectName("PanelDatos");
  auto* rejilla = new QGridLayout(datos);
  const char* const titulos[] = {"Fecha", "Horas", "Taller", "Factura", "Documento escaneado"};
  for (int i = 0; i < static_cast<int>(std::size(titulos)); ++i) {
    auto* e = new QLineEdit(datos);
    e->setObjectName(QString::fromUtf8(titulos[i]));
    e->setReadOnly(true);
    // Date and hours side by side, the rest on a row each.
    const int fila = i < 2 ? 0 : i - 1, col = i == 1 ? 2 : 0;
    rejilla->addWidget(new QLabel(QString::fromUtf8(titulos[i]), datos), fila, col);
    // From "Taller" on, the field spans three cells and so ends level with the "Horas" field: i =
    // 2 goes to row 1, cells 1 to 3.
    rejilla->addWidget(e, fila, col + 1, 1, i < 2 ? 1 : 3);
    // Pintar fills these fields by position, so its list of texts must keep the order of
    // `titulos`.
    datos_.push_back(e);
  }
  datos->setEnabled(false);
  capa->addWidget(datos);
  auto* listas = new QHBoxLayout;
  tareas_ = ListaTareasVerHistoEqui("GridTareas", QStringLiteral("Tarea"));
  otras_ = ListaTareasVerHistoEqui("GridOtrasTareas", QStringLiteral("Tareas"));
  listas->addWidget(ConTituloVerHistoEqui(QStringLiteral("Tareas realizadas"), tareas_));
  listas->addWidget(ConTituloVerHistoEqui(QStringLiteral("Otras tareas"), otras_));
  capa->addLayout(listas, 1);
  PcMantto->addTab(tareas, QStringLiteral("Tareas"));

  // The titles must follow the column order of the labour lines. "Notas" comes last because Pintar
  // appends the note to the end of each line.
  PcMantto->addTab(FichaVerHistoEqui(Horas, "PnlHorTra", "NavHorTra",
                                     {"Fecha", "Operario", "Horas Trabajo", "Precio Hora", "Importe", "% Dcto",
                                      "Descuento", "Base Imponible", "% Aplicado", "Impuestos", "Total", "Notas"},
                                     2),
                   QStringLiteral("Horas Trabajo"));
  PcMantto->addTab(FichaVerHistoEqui(Materiales, "PnlMat", "NavMat",
                                     {"Fecha", "Referencia artículo", "Artículo", "Familia", "Tipo", "Medida",
                                      "Proveedor", "Cod. de Barras", "Cantidad", "Precio", "Importe", "% Dcto",
                                      "Descuento", "Base Imponible", "% Aplicado", "Impuestos", "Total", "Notas",
                                      kAlmacenVerHistoEqui},
                                     3),
                   QStringLiteral("Materiales"));
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("DbmNotas");
  notas_->setReadOnly(true);
  PcMantto->addTab(notas_, QStringLiteral("Notas"));

  auto* botones = new QHBoxLayout;
  botones->addStretch();
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  cerrar->setObjectName("BtnCancelar");
  botones->addWidget(cerrar);
  raiz->addLayout(botones);
  connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
  // The screen reads the record's lines on the same signal, connected
  // before this one.
  connect(&registros, &QTableWidget::currentCellChanged, this, &TFormVerDatosHistoManttoEqui::Pintar);
  // The signal only reports later moves, so the record already current is painted here, once all
  // the widgets exist.
  Pintar();
}

// Without a current record an empty one stands in, which blanks the fields and notes. The hours
// are tested separately, because formatting the empty record's number would show a value instead
// of a blank.
void TFormVerDatosHistoManttoEqui::Pintar() {
  const TRegistroHistoManttoEqui r =
      pagina_.RegistroActual() != nullptr ? *pagina_.RegistroActual() : TRegistroHistoManttoEqui{};
  const QStringList textos = {r.Fecha.isValid() ? common::TextoFecha(r.Fecha) : QString(),
                              pagina_.RegistroActual() != nullptr ? common::FormatearImporte(r.Horas) : QString(),
                              r.STaller, r.Factura, r.Anverso};
  for (std::size_t i = 0; i < datos_.size(); ++i) datos_[i]->setText(textos.value(static_cast<int>(i)));
  const mantto::TLineasHistoMantto& l = pagina_.Lineas();
  const std::pair<QTableWidget*, const QStringList*> listas[] = {{tareas_, &l.Tareas}, {otras_, &l.OtrasTareas}};
  for (const auto& [grid, filas] : listas) {
    app::lists::VaciarRejillaLineas(*grid);
    for (const QString& t : *filas) app::lists::AnadirFilaLinea(*grid, 0, {t});
  }
  // The labour lines with their notes.
  std::vector<QStringList> horas = l.ManoObra;
  // The note is matched by index, and value() gives an empty string where a line has none, so each
  // row still gets its last column. `horas` is a copy, which leaves the page's lines untouched.
  for (std::size_t i = 0; i < horas.size(); ++i) horas[i] << l.NotasManoObra.value(static_cast<int>(i));
  LlenarFichaVerHistoEqui(Horas, horas);
  LlenarFichaVerHistoEqui(Materiales, l.FichasMateriales);
  notas_->setPlainText(r.Notas);
}

// Returns to the tasks tab on each show, whichever tab was open before.
void TFormVerDatosHistoManttoEqui::FormShow() { PcMantto->setCurrentIndex(0); }

}  // namespace equipos
