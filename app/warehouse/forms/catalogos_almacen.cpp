#include "app/warehouse/forms/catalogos_almacen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

namespace warehouse {
namespace {

TAbrirCatalogoAlmacen& Abridor() {
  static TAbrirCatalogoAlmacen abrir;
  return abrir;
}

}  // namespace

void FijarAbrirCatalogoAlmacen(TAbrirCatalogoAlmacen abrir) { Abridor() = std::move(abrir); }

void AbrirCatalogoAlmacen(const calc::CalcContext& ctx, app::shell::TCatalogo catalogo, QWidget* owner,
                          const std::function<void()>& despues) {
  if (!Abridor()) return;
  struct TModoAuxiliar {
    bool& modo;
    bool antes;
    ~TModoAuxiliar() { modo = antes; }
  } auxiliar{ctx.estado->ModoTablaAuxiliar, ctx.estado->ModoTablaAuxiliar};
  ctx.estado->ModoTablaAuxiliar = true;
  Abridor()(catalogo, owner);
  ctx.estado->ModoTablaAuxiliar = auxiliar.antes;
  if (despues) despues();
}

QLayout* ListaConCatalogo(const calc::CalcContext& ctx, QComboBox* junto, const char* nombre,
                          app::shell::TCatalogo catalogo, QWidget* owner, std::function<void()> despues) {
  auto* fila = new QHBoxLayout;
  fila->setContentsMargins(0, 0, 0, 0);
  auto* boton = new QToolButton(junto->parentWidget());
  boton->setObjectName(nombre);
  boton->setText("...");
  fila->addWidget(junto, 1);
  fila->addWidget(boton);
  QObject::connect(boton, &QToolButton::clicked, owner, [ctx, catalogo, owner, despues = std::move(despues)] {
    AbrirCatalogoAlmacen(ctx, catalogo, owner, despues);
  });
  return fila;
}

TCifrasImportes AnadirCifrasConCatalogos(const calc::CalcContext& ctx, QWidget* padre, QFormLayout& filas,
                                         QComboBox* descuento, const char* boton_descuento,
                                         QComboBox* impuestos, const char* boton_impuesto, QWidget* owner,
                                         const std::function<void()>& despues) {
  return AnadirCifrasImportes(
      padre, filas, descuento, impuestos,
      ListaConCatalogo(ctx, descuento, boton_descuento, app::shell::TCatalogo::Descuentos, owner, despues),
      ListaConCatalogo(ctx, impuestos, boton_impuesto, app::shell::TCatalogo::Impuestos, owner, despues));
}

}  // namespace warehouse
