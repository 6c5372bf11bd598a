// TFormEmpreServ "Empresas de Servicios" (at least 800 x 600): the
// companies grid (a click on the "Empresa", "Población" or "Provincia"
// title sorts by it, the order kept for the next time), the notes of the
// current company below (95 to 200 pixels), add, edit, delete, print and
// close with the record count. The size is kept in the workstation's
// settings; the grid's saved column layout is applied when it first
// shows. TFormEdEmpreServ is the company editor; its Enter accepts only
// while "&Aceptar" is enabled.
#pragma once

#include <QString>

#include "app/vehicles/empresas_servicio.h"
#include "app/vehicles/forms/form_catalogo_vehi_ficha.h"
#include "app/vehicles/forms/form_catalogo_vehi_lista.h"

namespace vehicles::forms {

class TFormEdEmpreServ : public TFormEdFichaVehi {
  Q_OBJECT

 public:
  explicit TFormEdEmpreServ(catalogos::TEditorCatalogo& editor, QWidget* owner = nullptr);
};

class TFormEmpreServ : public TFormListaFicha {
  Q_OBJECT

 public:
  TFormEmpreServ(const calc::CalcContext& ctx, catalogos::TListaCatalogo& lista, QString ini,
                 QWidget* owner = nullptr);

  QLabel* PnlRegistros() const { return Contador(); }

  void Imprimir() override;
  // A click on the title of `campo`.
  void ClickTitulo(const QString& campo);

 protected:
  void FormShow() override;
  void resizeEvent(QResizeEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void MostrarEditor(catalogos::TEditorCatalogo& editor) override;

 private:
  const calc::CalcContext& ctx_;
  QString ini_;
  bool mostrado_ = false;
};

}  // namespace vehicles::forms
