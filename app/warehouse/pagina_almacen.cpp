/*
 * Switches between the warehouse screens and creates each when its page is first needed. Accion
 * and FormShow look in pantallas_, indexed by the page's number: a screen found there is shown
 * again, and an empty place goes to Crear. Activar runs before either, so the page is in front
 * even if creation fails.
 */
#include "app/warehouse/pagina_almacen.h"

#include "common/mensajes.h"

namespace warehouse {
namespace {

constexpr std::uint8_t kPantallaAlmacen = 69;
constexpr std::uint8_t kModuloPedidos = 26;

std::size_t Indice(TPaginaAlmacen p) { return static_cast<std::size_t>(p); }

}  // namespace

TPaginaAlmacenRepu::TPaginaAlmacenRepu(app::shell::TEstadoPrograma& estado, TCrear crear, TActivar activar)
    : estado_(estado), crear_(std::move(crear)), activar_(std::move(activar)) {}

QString TPaginaAlmacenRepu::TituloError(TPaginaAlmacen pagina) {
  return pagina == TPaginaAlmacen::Pedidos ? QStringLiteral("Pedidos de Repuestos") : QStringLiteral("Atención");
}

QString TPaginaAlmacenRepu::TextoError(TPaginaAlmacen pagina) {
  // The order must follow the values of TPaginaAlmacen, since Indice picks the text: Salidas is 3
  // and takes the fourth.
  static const char* const kTextos[kPaginasAlmacen] = {
      "Stock de Repuestos",
      "Pedidos de Repuestos",
      "Entradas al Stock de Repuestos",
      "Salidas del Stock de Repuestos",
      "Regularización de Stock de Repuestos",
      "Devoluciones de Repuestos",
      "Otras Devoluciones de Repuestos",
      "Facturas",
  };
  return QString("No se ha podido crear el diálogo de ") + kTextos[Indice(pagina)];
}

TPantallaAlmacen* TPaginaAlmacenRepu::Pantalla(TPaginaAlmacen pagina) const { return pantallas_[Indice(pagina)].get(); }

void TPaginaAlmacenRepu::Activar(TPaginaAlmacen pagina) {
  activa_ = pagina;
  if (activar_) activar_(pagina);
}

void TPaginaAlmacenRepu::Crear(TPaginaAlmacen pagina, const QString& titulo) {
  try {
    // If the creator raises, the assignment does not happen and the place stays empty, so the next
    // use of the page tries again. A null result also leaves it empty, but shows no message.
    pantallas_[Indice(pagina)] = crear_ ? crear_(pagina) : nullptr;
  } catch (const std::exception&) {
    common::MostrarMensaje(titulo, TextoError(pagina), common::TipoMensaje::Error);
  }
}

void TPaginaAlmacenRepu::FormShow() {
  // The test is on the stock screen, not on the active page: until that screen exists, each show
  // goes to Stock and tries to create it.
  if (!Pantalla(TPaginaAlmacen::Stock)) {
    estado_.PantallaActual = kPantallaAlmacen;
    Activar(TPaginaAlmacen::Stock);
    Crear(TPaginaAlmacen::Stock, "Stock de Repuestos");
    return;
  }
  if (TPantallaAlmacen* p = Pantalla(activa_)) p->FormShow();
}

void TPaginaAlmacenRepu::Accion(TPaginaAlmacen pagina) {
  if (pagina == TPaginaAlmacen::Pedidos) estado_.ModuloActual = kModuloPedidos;
  Activar(pagina);
  if (TPantallaAlmacen* p = Pantalla(pagina)) {
    p->FormShow();
    return;
  }
  Crear(pagina, TituloError(pagina));
}

}  // namespace warehouse
