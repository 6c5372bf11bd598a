// TFormControles, "Controles de Vehículos": the control types list (add
// only when opened from the control editor); TFormEdControles, the type
// dialog bound to its controller.
#pragma once

#include <vector>

#include "app/controls/tipos_control.h"
#include "common/form_base.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace controles {

class TFormEdControles : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdControles(const calc::CalcContext& ctx, TModoTipo modo, int tipo = 0, QWidget* owner = nullptr);
  TFormEdControles(const TLadoControles& lado, const calc::CalcContext& ctx, TModoTipo modo, int tipo = 0,
                   QWidget* owner = nullptr);
  TEditorTipoControl& Editor() { return editor_; }
  QLineEdit* EditControl() const { return nombre_; }
  QPushButton* BtnAceptar() const { return aceptar_; }

 protected:
  void FormShow() override;
  // Cancel and Escape close only as the editor allows.
  void reject() override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  TEditorTipoControl editor_;
  QLineEdit* nombre_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

class TFormControles : public common::tFormBase {
  Q_OBJECT

 public:
  // `soloAnadir`: opened from the control editor.
  TFormControles(const calc::CalcContext& ctx, bool soloAnadir, QWidget* owner = nullptr);
  // The types of either side ("Controles de Equipos": ControlesEqui).
  TFormControles(const TLadoControles& lado, const calc::CalcContext& ctx, bool soloAnadir, QWidget* owner = nullptr);
  QTableWidget* Grid() const { return grid_; }
  void Anadir();
  void Editar();
  void Eliminar();

 protected:
  void FormShow() override;

 private:
  void Abrir(TModoTipo modo);

  const TLadoControles& lado_;
  calc::CalcContext ctx_;
  bool solo_anadir_;
  std::vector<int> tipos_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
};

}  // namespace controles
