// TFormAlmacenRepu, "Almacén de Repuestos": the warehouse page of the main
// window. A toolbar of eight grouped buttons over eight pages without tab
// headers; each button creates its screen once in its page and re-shows it
// later (TPaginaAlmacenRepu holds those rules). Each button runs its
// action ("AccionAlmacenRepuestos", "AccionPedidosRepuestos",
// "AccionEntradaRepu", "AccionSalidaRepu", "AccionRegularizacion",
// "AccionDevolucionesRep", "AccionOtrasDevoRep", "AccionFacturas"), so a
// script presses it by name. The stock screen is built here, and so are
// the entries, issues and regularisation lists; the other screens join
// through the creator as they are built (the program's: the sub-pages
// other modules register under the page's tab sheet names).
#pragma once

#include <QPointer>
#include <array>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/warehouse/pagina_almacen.h"
#include "common/form_base.h"

class QStackedWidget;
class QToolButton;

namespace warehouse {

// The tab sheet of a page ("TsStockRepuestos", "TsPedidosRep"...).
const char* HojaPaginaAlmacen(TPaginaAlmacen pagina);

class TFormAlmacenRepu : public common::tFormBase {
  Q_OBJECT

 public:
  // Creates a screen in its page (null: none built yet). Without one, the
  // stock screen is the only screen.
  using TCrearPantalla = std::function<common::tFormBase*(TPaginaAlmacen, QWidget* hoja)>;

  explicit TFormAlmacenRepu(const calc::CalcContext& ctx, QWidget* owner = nullptr, TCrearPantalla crear = {});

  TPaginaAlmacenRepu& Pagina() { return pagina_; }
  QStackedWidget* Paginas() const { return paginas_; }
  QToolButton* Boton(TPaginaAlmacen pagina) const { return botones_[static_cast<std::size_t>(pagina)]; }
  // The stock screen presses its button whenever it shows.
  void PulsarBoton(TPaginaAlmacen pagina);

 protected:
  void FormShow() override;

 private:
  calc::CalcContext ctx_;
  TCrearPantalla crear_;
  QStackedWidget* paginas_ = nullptr;
  std::array<QToolButton*, kPaginasAlmacen> botones_{};
  TPaginaAlmacenRepu pagina_;
};

}  // namespace warehouse
