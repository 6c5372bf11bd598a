// What the protective-equipment windows (the assignments, their history,
// the expired list) build alike:
// - their grids: read-only, whole rows, the last column stretched;
// - the personnel panel on the left of their splitter: the "Personal" list
//   (GridConductores, each person's code on the cell) over its count
//   (PnlNumReg), the person chosen by the controller selected; a move in
//   the list reports the person's code (not while the window paints);
// - under a lines grid, the current line's notes (read-only, three lines
//   high) and its amounts in one line ("Precio: ...  Total: ...").
#pragma once

#include <QStringList>
#include <functional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace ppe {

struct TFilaEpi;
struct TPersonaLista;

QTableWidget* RejillaListaEpi(const char* nombre, const QStringList& titulos);

struct TPanelPersonasEpi {
  QTableWidget* lista = nullptr;
  QLabel* cuenta = nullptr;
};
// `pintando`: the window's flag while it paints; `elegida(codigo)`.
TPanelPersonasEpi CrearPanelPersonasEpi(QSplitter& division, QWidget& ventana,
                                         const std::vector<TPersonaLista>& personas, const bool& pintando,
                                         std::function<void(int)> elegida);
void PintarPersonasEpi(const TPanelPersonasEpi& panel, const std::vector<TPersonaLista>& personas, int actual);

struct TDetalleLineaEpi {
  QPlainTextEdit* notas = nullptr;
  QLabel* importes = nullptr;
};
TDetalleLineaEpi CrearDetalleLineaEpi(QVBoxLayout& capa, const char* notas);
// Empty without a line.
void MostrarLineaEpi(const TDetalleLineaEpi& detalle, const TFilaEpi* fila);

}  // namespace ppe
