#include "app/warehouse/forms/form_buscar_stock_todos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
  auto* botones = new QHBoxLayout;
  aceptar_ = new QPushButton("&Aceptar", this);
  aceptar_->setObjectName("BtnAceptar");
  aceptar_->setDefault(true);
  auto* cancelar = new QPushButton("&Cancelar", this);
  cancelar->setObjectName("BtnCancelar");
  botones->addStretch(1);
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar);
  raiz->addLayout(botones);
  connect(aceptar_, &QPushButton::clicked, this, &TFormBuscarStockTodos::Aceptar);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormBuscarStockTodos::Aceptar() {
  if (buscar_ && buscar_(referencia_->text())) accept();
}

}  // namespace warehouse
