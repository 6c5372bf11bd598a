/*
 * Builds a one-field prompt that does no searching itself: Aceptar passes the typed text to the
 * caller's function and turns a true answer into accept().
 */
#include "app/warehouse/forms/form_buscar_stock_todos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/forms/dialogo_criterios.h"

namespace warehouse {

TFormBuscarStockTodos::TFormBuscarStockTodos(std::function<bool(const QString&)> buscar, QWidget* owner)
    : common::tFormBase(owner), buscar_(std::move(buscar)) {
  setObjectName("TFormBuscarStockTodos");
  setWindowTitle("Buscar en Stock de Repuestos");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QHBoxLayout;
  datos->addWidget(new QLabel("Referencia:", this));
  referencia_ = new QLineEdit(this);
  referencia_->setObjectName("EditReferencia");
  datos->addWidget(referencia_, 1);
  raiz->addLayout(datos);
  aceptar_ = kit::CrearBotonesDialogo(*this, *raiz, true).aceptar;
  connect(aceptar_, &QPushButton::clicked, this, &TFormBuscarStockTodos::Aceptar);
}

void TFormBuscarStockTodos::Aceptar() {
  // An empty std::function is tested first, because calling one throws; Aceptar then does nothing.
  // Blank text is passed on too, for the function to judge.
  if (buscar_ && buscar_(referencia_->text())) accept();
}

}  // namespace warehouse
