// The warehouse page: a toolbar over eight screens (stock, orders,
// entries, issues, regularisation, returns, other returns, invoices). Each
// screen is created on its first use, embedded in its page and afterwards
// only shown again (its FormShow re-reads settings, filters and counts), so
// every screen keeps its state while the user moves between them.
//
// The windows are the forms library's; this class holds the page's rules
// and asks a creator for each screen. A screen the program does not have
// yet is simply not created (the creator returns nothing): its page stays
// empty, as after a failed creation.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/shell/estado_programa.h"

namespace warehouse {

enum class TPaginaAlmacen {
  Stock = 0,
  Pedidos = 1,
  Entradas = 2,
  Salidas = 3,
  Regularizacion = 4,
  Devoluciones = 5,
  OtrasDevoluciones = 6,
  Facturas = 7
};
inline constexpr int kPaginasAlmacen = 8;
// PantallaActual while the stock screen is the one shown.
inline constexpr std::uint8_t kPantallaStock = 22;

// One embedded screen.
class TPantallaAlmacen {
 public:
  virtual ~TPantallaAlmacen() = default;
  virtual void FormShow() = 0;
};

class TPaginaAlmacenRepu {
 public:
  // Creates and shows the screen of a page (embedded in it); may raise, or return
  // nothing for a screen not built.
  using TCrear = std::function<std::unique_ptr<TPantallaAlmacen>(TPaginaAlmacen)>;
  // Brings a page forward (the window's page control).
  using TActivar = std::function<void(TPaginaAlmacen)>;

  TPaginaAlmacenRepu(app::shell::TEstadoPrograma& estado, TCrear crear, TActivar activar = {});

  // The page is shown (first time, or the main window's warehouse button
  // again): the stock screen is created on the first show, otherwise the
  // active page's screen is shown again.
  void FormShow();
  // A toolbar button.
  void Accion(TPaginaAlmacen pagina);

  TPaginaAlmacen Activa() const { return activa_; }
  TPantallaAlmacen* Pantalla(TPaginaAlmacen pagina) const;

  // The message of a screen that cannot be created.
  static QString TituloError(TPaginaAlmacen pagina);
  static QString TextoError(TPaginaAlmacen pagina);

 private:
  void Activar(TPaginaAlmacen pagina);
  void Crear(TPaginaAlmacen pagina, const QString& titulo);

  app::shell::TEstadoPrograma& estado_;
  TCrear crear_;
  TActivar activar_;
  TPaginaAlmacen activa_ = TPaginaAlmacen::Stock;
  std::array<std::unique_ptr<TPantallaAlmacen>, kPaginasAlmacen> pantallas_;
};

}  // namespace warehouse
