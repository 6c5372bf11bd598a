// TFormBuscarStockTodos, "Buscar en Stock de Repuestos": the reference
// typed under "Referencia:" is looked for by `buscar` on Aceptar; the
// dialog closes with OK when it found the article and stays open (with
// the text) when not.
#pragma once

#include <QString>
#include <functional>

#include "common/form_base.h"

class QLineEdit;
class QPushButton;

namespace warehouse {

class TFormBuscarStockTodos : public common::tFormBase {
  Q_OBJECT

 public:
  TFormBuscarStockTodos(std::function<bool(const QString&)> buscar, QWidget* owner = nullptr);

  QLineEdit* EditReferencia() const { return referencia_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  void Aceptar();

 private:
  std::function<bool(const QString&)> buscar_;
  QLineEdit* referencia_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

}  // namespace warehouse
