// TFormPropietarios "Propietarios" (at least 766 x 484): the owners grid,
// the notes of the current owner below it behind a splitter (75 to 100
// pixels), the toolbar actions add, edit, delete, print, find, find again
// and close, and the record count. The size and the notes height are kept
// in the workstation's settings; the grid's saved column layout is not
// applied when the window opens. TFormEdPropietarios is the owner editor.
#pragma once

#include <QString>
#include <memory>

#include "app/vehicles/forms/form_catalogo_vehi_ficha.h"
#include "app/vehicles/forms/form_catalogo_vehi_lista.h"
#include "app/vehicles/propietarios.h"

namespace common {
class TFormBuscarTexto;
}

namespace vehicles::forms {

class TFormEdPropietarios : public TFormEdFichaVehi {
  Q_OBJECT

 public:
  explicit TFormEdPropietarios(catalogos::TEditorCatalogo& editor, QWidget* owner = nullptr);
};

class TFormPropietarios : public TFormListaFicha {
  Q_OBJECT

 public:
  // `ini`: the workstation's settings file.
  TFormPropietarios(const calc::CalcContext& ctx, TListaPropietarios& lista, QString ini, QWidget* owner = nullptr);
  ~TFormPropietarios() override;

  QPushButton* BtnBuscaSiguiente() const { return Boton(5); }
  QLabel* PnlNumReg() const { return Contador(); }

  // Add and delete refresh the count only when the editor was accepted.
  void Anadir() override;
  void Eliminar() override;
  void Imprimir() override;
  void Buscar();
  void RepetirBuscar();

 protected:
  void FormShow() override;
  void resizeEvent(QResizeEvent* evento) override;
  void MostrarEditor(catalogos::TEditorCatalogo& editor) override;

 private:
  void TrasDialogo(const std::function<void()>& accion);

  const calc::CalcContext& ctx_;
  QString ini_;
  bool mostrado_ = false;
  std::unique_ptr<common::TFormBuscarTexto> buscador_;
};

}  // namespace vehicles::forms
