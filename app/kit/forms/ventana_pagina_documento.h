// What the windows of a document page and of its history page build the
// same way, each module declaring only its own columns, sheets and actions:
// - a list grid: read-only cells, whole rows chosen one at a time;
// - a memo: a read-only text named after its field, wrapped from the top
//   left;
// - a sheet in a frameless scroll area (a wide line grid or the tall
//   amounts do not widen the page);
// - the line sheets: one scrolled sheet per kind of line, each holding its
//   embedded line list, all of them moved to the current document at once;
// - the amounts sheet: each group's caption, then its amounts one under the
//   other (caption on the left, the state's right-aligned label beside it),
//   the document's total last;
// - the footer: the information line (or a blank) and the list's total;
// - painting a page's rows: one row per document, its code kept on the
//   first cell, the current document's row chosen (none when it is not
//   listed), the grid's signals held meanwhile;
// - the current row's code (the last row's when no row is current), and
//   the current row's code reported when the user moves.
#pragma once

#include <QAbstractItemView>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

class QBoxLayout;
class QDialog;
class QLabel;
class QTabWidget;

namespace calc {
struct CalcContext;
}

namespace kit {

class TFormLineas;
struct TDescripcionLineas;
struct TImportesLineas;

QTableWidget* CrearRejillaLista(const char* nombre, const QStringList& titulos, QWidget* padre = nullptr);

// `seleccionable`: the text may be selected with the mouse.
QLabel* CrearMemo(const char* nombre, bool seleccionable = true);

QWidget* Desplazable(QWidget* contenido);

using THojasLineas = std::array<TFormLineas*, 3>;
// Adds the sheets captioned `titulos` to `hojas`; `crear(i, hoja)` makes
// the i-th kind's list on its sheet. `desplazables`: each sheet in a
// scroll area.
THojasLineas AnadirHojasLineas(QTabWidget& hojas, const std::array<const char*, 3>& titulos,
                               const std::function<TFormLineas*(std::size_t, QWidget*)>& crear,
                               bool desplazables = true);
// A read-only list of a document's lines as `desc` describes them, window
// `ventana`, on `hoja`.
TFormLineas* CrearDetalleLineas(const calc::CalcContext& ctx, const char* ventana, const TDescripcionLineas& desc,
                                const QString& rutaIni, QWidget* hoja);
void CambiarLineas(const THojasLineas& lineas, int dueno, int documento);

// The amounts' captions, in the order of TImportesLineas' labels.
struct TTitulosImportes {
  std::array<QString, 6> mano_obra;
  std::array<QString, 5> materiales;
  std::array<QString, 11> externos;
};
const TTitulosImportes& TitulosImportes();
// `total`: the document total's label, under the group `grupoTotal`.
QWidget* CrearImportesDocumento(const TImportesLineas& lineas, const QString& total, const QString& grupoTotal,
                                const TTitulosImportes& titulos = TitulosImportes());

// `info`: the information line's name; nullptr leaves a blank. `total`:
// the list total's name.
void CrearPieTotal(QBoxLayout& raiz, const char* info, const char* total = "LblImporteTotal");

template <class TFila, class FTextos>
void PintarFilas(QTableWidget& grid, const std::vector<TFila>& filas, int actual, FTextos textos,
                 std::initializer_list<int> aDerecha = {}) {
  const QSignalBlocker bloqueo(&grid);
  grid.setRowCount(static_cast<int>(filas.size()));
  int elegida = -1;
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFila& f = filas[static_cast<std::size_t>(i)];
    const auto celdas = textos(f);
    int c = 0;
    for (const QString& texto : celdas) {
      auto* item = new QTableWidgetItem(texto);
      for (int d : aDerecha) {
        if (d == c) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      grid.setItem(i, c++, item);
    }
    grid.item(i, 0)->setData(Qt::UserRole, f.Codigo);
    if (f.Codigo == actual) elegida = i;
  }
  if (elegida >= 0) grid.setCurrentCell(elegida, 0);
}

template <class TFila>
int CodigoFilaActual(const QTableWidget& grid, const std::vector<TFila>& filas) {
  const int fila = grid.currentRow();
  if (fila >= 0 && fila < static_cast<int>(filas.size())) return filas[static_cast<std::size_t>(fila)].Codigo;
  return filas.empty() ? 0 : filas.back().Codigo;
}

// `elegida(codigo)` runs when the user moves to a listed row.
template <class TFila>
void AlElegirFila(QTableWidget& grid, QObject& receptor, const std::vector<TFila>& filas,
                  std::function<void(int)> elegida) {
  QObject::connect(&grid, &QTableWidget::currentCellChanged, &receptor,
                   [&filas, elegida = std::move(elegida)](int fila) {
                     if (fila >= 0 && fila < static_cast<int>(filas.size()))
                       elegida(filas[static_cast<std::size_t>(fila)].Codigo);
                   });
}

// A read-only viewer's navigator on a row of `capa` ended by a stretch:
// "|<", "<", ">", ">|" ("Primer Registro", "Registro Anterior", "Registro
// Siguiente", "Ultimo Registro") give `mover` -2, -1, +1, +2. `pulsadores`:
// push buttons, else tool buttons; `nombre`: each button's name followed by
// its index (none without it).
void CrearNavegadorVisor(QWidget& visor, QBoxLayout& capa, const std::function<void(int)>& mover, bool pulsadores,
                         const char* nombre = nullptr);

// A read-only viewer's foot: "&Cancelar" (BtnCancelar) at the right of a
// row added to `capa`, closing the viewer.
void CrearPieCancelar(QDialog& visor, QBoxLayout& capa);

// Opens the file with its program; nothing for an empty path (the page
// has said why).
void AbrirFichero(const QString& ruta);

}  // namespace kit
