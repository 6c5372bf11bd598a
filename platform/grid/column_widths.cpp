/*
 * Widens grid columns to their titles and to the texts of the first rows. A TAnchoAFilas object,
 * child of its grid, listens to the model, the header and the grid's events; each trigger goes
 * through Luego, which gathers them into one later run of Ensanchar. Columns resized with the
 * mouse are remembered in arrastradas_ and skipped until ForgetDraggedWidths clears them. A filter
 * on the application can attach such a watcher to each grid as it is polished.
 */
#include "platform/grid/column_widths.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <set>

#include "platform/grid/header_titles.h"

namespace platform::grid {

namespace {

constexpr int kAnchoMaximo = 360;    // a longer text is cut rather than the grid made huge
constexpr int kFilasSinVista = 25;   // rows measured before the grid has a size
constexpr int kAire = 4;             // a little room after the text

// Watches one grid: its model's changes, its header's resizes and the
// user's drags of a title's edge.
class TAnchoAFilas : public QObject {
 public:
  explicit TAnchoAFilas(QTableView& grid) : QObject(&grid), grid_(grid) {
    setObjectName(QStringLiteral("AnchoAFilas"));
    grid.installEventFilter(this);
    grid.horizontalHeader()->viewport()->installEventFilter(this);
    // A resize with a mouse button down on the header counts as the user's drag and exempts that
    // column; another resize comes from code and calls for a new measurement.
    connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int) {
      if (arrastrando_)
        arrastradas_.insert(column);
      else
        Luego();
    });
    Vigilar(grid.model());
  }

  void OlvidarArrastres() { arrastradas_.clear(); }

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto == grid_.horizontalHeader()->viewport()) {
      if (evento->type() == QEvent::MouseButtonPress) arrastrando_ = true;
      if (evento->type() == QEvent::MouseButtonRelease) arrastrando_ = false;
    } else if (objeto == &grid_) {
      if (evento->type() == QEvent::Show || evento->type() == QEvent::FontChange) Luego();
      // Compared on each event the grid receives, since the view has no signal for a replaced
      // model.
      if (grid_.model() != modelo_) Vigilar(grid_.model());
    }
    return false;
  }

 private:
  void Vigilar(QAbstractItemModel* modelo) {
    // Without this, a former model still in use elsewhere would keep triggering measurements.
    // modelo_ turns null by itself when the model is destroyed.
    if (modelo_ != nullptr) disconnect(modelo_, nullptr, this, nullptr);
    modelo_ = modelo;
    if (modelo == nullptr) return;
    connect(modelo, &QAbstractItemModel::modelReset, this, [this] { Luego(); });
    connect(modelo, &QAbstractItemModel::layoutChanged, this, [this] { Luego(); });
    connect(modelo, &QAbstractItemModel::rowsInserted, this, [this] { Luego(); });
    connect(modelo, &QAbstractItemModel::dataChanged, this, [this] { Luego(); });
    Luego();
  }

  void Luego() {
    if (pendiente_) return;
    pendiente_ = true;
    // Runs once control is back in the event loop, so a burst of changes costs one pass. With this
    // as context, the call is dropped if the watcher dies first.
    QTimer::singleShot(0, this, [this] {
      Ensanchar();
      // Cleared only after the pass: its own setColumnWidth calls emit sectionResized, which comes
      // back to Luego and would otherwise schedule another pass.
      pendiente_ = false;
    });
  }

  void Ensanchar() {
    const QAbstractItemModel* m = grid_.model();
    if (m == nullptr) return;
    const int alto_fila = std::max(1, grid_.verticalHeader()->defaultSectionSize());
    const int alto = grid_.viewport()->height();
    // The extra row covers one partly visible: a viewport of 300 with rows of 30 gives 11. A
    // viewport no taller than one row falls back to kFilasSinVista.
    const int en_pantalla = alto > alto_fila ? alto / alto_fila + 1 : kFilasSinVista;
    const int filas = std::min(m->rowCount(), en_pantalla);
    const int margen = CellTextMargin(grid_) + kAire;
    for (int c = 0; c < m->columnCount(); ++c) {
      // A width of 0 is treated like a hidden column; widening it would bring it back into view.
      if (grid_.isColumnHidden(c) || grid_.columnWidth(c) == 0 || arrastradas_.count(c) != 0) continue;
      int necesario = 0;
      for (int r = 0; r < filas; ++r) {
        const QModelIndex celda = m->index(r, c);
        const QString texto = celda.data().toString();
        // Text with line breaks is left out, as its advance would be measured as if it were one
        // line.
        if (texto.isEmpty() || texto.contains('\n')) continue;
        const QVariant fuente = celda.data(Qt::FontRole);
        const QFontMetrics medida = fuente.canConvert<QFont>() ? QFontMetrics(fuente.value<QFont>()) : grid_.fontMetrics();
        necesario = std::max(necesario, medida.horizontalAdvance(texto) + margen);
      }
      // The limit binds the cell texts only, as the title is compared afterwards: a text of 500
      // counts as 360, but a title of 400 still gets 400.
      necesario = std::min(necesario, kAnchoMaximo);
      // Its title whole too, in the title's own font (a bold title).
      if (grid_.horizontalHeader()->isVisible()) necesario = std::max(necesario, TitleWidth(grid_, c));
      if (necesario > grid_.columnWidth(c)) grid_.setColumnWidth(c, necesario);
    }
  }

  QTableView& grid_;
  QPointer<QAbstractItemModel> modelo_;
  bool pendiente_ = false;
  bool arrastrando_ = false;
  std::set<int> arrastradas_;
};

// Attaches the watcher to each grid as it is first polished.
class TTodasLasRejillas : public QObject {
 public:
  explicit TTodasLasRejillas(QObject* app) : QObject(app) { setObjectName(kNombre); }
  static constexpr const char* kNombre = "AnchoAFilasDeTodas";
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::Polish)
      if (auto* grid = qobject_cast<QTableView*>(objeto)) {
            KeepColumnsWideToRows(*grid);
      }
    return false;
  }
};

TAnchoAFilas* Vigilante(QTableView& grid) {
  // Found by name: the watcher has no meta-object of its own to cast by.
  return static_cast<TAnchoAFilas*>(grid.findChild<QObject*>(QStringLiteral("AnchoAFilas"), Qt::FindDirectChildrenOnly));
}

}  // namespace

int CellTextMargin(const QTableView& grid) {
  // Both sides count, each with one extra pixel: a style margin of 2 gives 2 * (2 + 1) = 6.
  return 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
}

void KeepColumnsWideToRows(QTableView& grid) {
  // The grid owns the new object through its parent link, so nothing here deletes it.
  if (Vigilante(grid) == nullptr) new TAnchoAFilas(grid);
}

void KeepEveryGridWideToRows() {
  // The named child marks the filter as installed, so a second call adds none; without an
  // application object the call does nothing.
  if (QCoreApplication* app = QCoreApplication::instance();
      app != nullptr &&
      app->findChild<QObject*>(QString::fromLatin1(TTodasLasRejillas::kNombre), Qt::FindDirectChildrenOnly) == nullptr)
    app->installEventFilter(new TTodasLasRejillas(app));
}

void ForgetDraggedWidths(QTableView& grid) {
  // Measures nothing by itself; the columns take part again from the next pass.
  if (TAnchoAFilas* v = Vigilante(grid)) v->OlvidarArrastres();
}

}  // namespace platform::grid
