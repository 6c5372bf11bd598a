/*
 * Shows a route sheet's fuel rows in three fixed tabs, one grid for each fuel slot. The
 * constructor creates all three; MostrarPestanas stores which slots the vehicle has and hides the
 * others. Llenar relies on that stored state, so it must run afterwards. Slots count from 1, tab
 * and array indexes from 0.
 */
#include "app/routes/forms/pestanas_combus_forms.h"

#include <QAction>
#include <QSignalBlocker>
#include <QTableWidget>
#include <string>

#include "app/kit/forms/menu_botones.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/lists/forms/controles_ventana.h"

namespace routes {

TPestanasCombusRuta::TPestanasCombusRuta(const calc::CalcContext& ctx, TRejillaCombus rejilla, const char* nombre,
                                         const char* prefijo, bool disposicion, QWidget* padre)
    : QTabWidget(padre), ctx_(ctx), rejilla_(rejilla) {
  setObjectName(QLatin1String(nombre));
  for (int n = 1; n <= 3; ++n) {
    auto* g = new QTableWidget(this);
    const QString rejilla_nombre = QLatin1String(prefijo) + QString::number(n);
    g->setObjectName(rejilla_nombre);
    app::lists::PrepararRejillaLineas(*g, TitulosCombusSlot(rejilla_, n));
    grids_[static_cast<std::size_t>(n - 1)] = g;
    if (disposicion) {
      // Without disposicion these entries stay null, which is why the other methods test them
      // before use.
      columnas_[static_cast<std::size_t>(n - 1)] =
          new app::lists::TColumnasLinea(ctx_, *g, rejilla_nombre, QStringLiteral("fConfig") + rejilla_nombre, false);
    }
    addTab(g, QStringLiteral("Combustible %1").arg(n));
  }
}

QTableWidget* TPestanasCombusRuta::Grid(int slot) const {
  return slot >= 1 && slot <= 3 ? grids_[static_cast<std::size_t>(slot - 1)] : nullptr;
}

int TPestanasCombusRuta::Slot() const {
  const int i = currentIndex();
  return i >= 0 && i < 3 && pestanas_[static_cast<std::size_t>(i)].visible ? i + 1 : 0;
}

void TPestanasCombusRuta::MostrarPestanas(const std::array<TPestanaCombus, 3>& pestanas, int preferido) {
  // Keeps the owner from taking this switch of tabs for a choice by the user.
  const QSignalBlocker bloqueo(this);
  pestanas_ = pestanas;
  int frente = -1;
  for (int i = 0; i < 3; ++i) {
    const TPestanaCombus& p = pestanas_[static_cast<std::size_t>(i)];
    setTabVisible(i, p.visible);
    if (p.visible) {
      setTabText(i, p.titulo);
      if (app::lists::TColumnasLinea* c = columnas_[static_cast<std::size_t>(i)]) c->AplicarAlMostrar();
      // The first visible tab is taken, then replaced if the preferred one is visible. With fuels
      // 1 and 3, preferido 3 ends at index 2 and preferido 2 stays at index 0.
      if (frente < 0 || i + 1 == preferido) frente = i;
    }
  }
  if (frente >= 0) setCurrentIndex(frente);
}

void TPestanasCombusRuta::MenuDeBotones(QWidget& ventana, std::initializer_list<const char*> botones) {
  for (std::size_t i = 0; i < 3; ++i) {
    kit::MenuDeBotones(*grids_[i], ventana, botones);
    if (columnas_[i] != nullptr) {
      // Removing and adding the action again moves it behind the buttons just added.
      grids_[i]->removeAction(columnas_[i]->Accion());
      grids_[i]->addAction(columnas_[i]->Accion());
    }
  }
}

void TPestanasCombusRuta::Llenar(int ruta) {
  for (int n = 1; n <= 3; ++n) {
    QTableWidget& g = *grids_[static_cast<std::size_t>(n - 1)];
    const QSignalBlocker bloqueo(&g);
    app::lists::VaciarRejillaLineas(g);
    // Hidden slots are skipped only after being emptied, so no rows of an earlier vehicle remain
    // in them.
    if (!pestanas_[static_cast<std::size_t>(n - 1)].visible) continue;
    for (const TFilaRuta& f : FilasCombusSlot(ctx_, ruta, n, rejilla_)) app::lists::AnadirFilaLinea(g, f.codigo, f.textos);
    if (g.rowCount() > 0) g.setCurrentCell(g.rowCount() - 1, 0);
  }
}

}  // namespace routes
