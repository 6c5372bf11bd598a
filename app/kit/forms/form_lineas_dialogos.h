// The line dialogs of a document's line lists: labour and external work.
// Each shows its line controller's working values and calls its Accept;
// the parts lines use the shared material-line editor instead. A module
// names the window and gives the labour dialog its operators.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/kit/forms/form_lineas.h"
#include "app/kit/linea_mano_obra.h"
#include "app/kit/linea_trabajo_externo.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kit {

// The persons the operator list offers (code, name).
using TOperarios = std::function<std::vector<std::pair<int, QString>>()>;

class TFormEdHorasRep : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdHorasRep(const calc::CalcContext& ctx, IDocumentoLineas& documento, const TDescripcionLineas& desc, int modo,
                  int linea, TOperarios operarios, QWidget* owner = nullptr);
  ~TFormEdHorasRep() override;

  TLineaManoObra& Linea() { return *linea_; }
  // A line was saved (also by Continuar before a Cancel).
  bool Cambio() const { return cambio_; }
  QComboBox* CbOperario() const { return operario_; }
  QLineEdit* EditHoras() const { return horas_; }
  QLineEdit* EditPrecio() const { return precio_; }
  QLineEdit* EditImporteTotal() const { return total_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnContinuar() const { return continuar_; }

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void Leer();
  void Guardar(bool continuar);

  calc::CalcContext ctx_;
  int modo_;
  std::unique_ptr<TLineaManoObra> linea_;
  TOperarios operarios_;
  bool cambio_ = false;
  bool pintando_ = false;
  QComboBox *operario_ = nullptr, *descuento_ = nullptr, *impuestos_ = nullptr;
  QLineEdit *fecha_ = nullptr, *horas_ = nullptr, *precio_ = nullptr, *importe_ = nullptr, *dto_ = nullptr,
            *base_ = nullptr, *imp_ = nullptr, *total_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr, *continuar_ = nullptr;
};

class TFormEdTrabExt : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdTrabExt(const calc::CalcContext& ctx, IDocumentoLineas& documento, const TDescripcionLineas& desc, int modo,
                 int linea, QWidget* owner = nullptr);
  ~TFormEdTrabExt() override;

  TLineaTrabajoExterno& Linea() { return *linea_; }
  QComboBox* CbTaller() const { return taller_; }
  QLineEdit* EditImporteMat() const { return importe_mat_; }
  QLineEdit* EditTotal() const { return total_; }
  QPushButton* BtnAceptar() const { return aceptar_; }

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void Leer();

  calc::CalcContext ctx_;
  int modo_;
  std::unique_ptr<TLineaTrabajoExterno> linea_;
  bool pintando_ = false;
  QComboBox *taller_ = nullptr, *dto_mob_ = nullptr, *imp_mob_ = nullptr, *dto_mat_ = nullptr, *imp_mat_ = nullptr;
  QLineEdit *fecha_ini_ = nullptr, *fecha_fin_ = nullptr, *horas_ = nullptr, *precio_ = nullptr,
            *importe_mob_ = nullptr, *importe_mat_ = nullptr, *total_mob_ = nullptr, *total_mat_ = nullptr,
            *total_ = nullptr;
  QPlainTextEdit* trabajo_ = nullptr;
  QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr;
};

// A document's line list on its editor page: the kit's list over `desc` in
// the window `ventana`; `dialogo(modo, linea, lista)` opens the kind's line
// dialog over the list, `trasDialogo` runs after it.
using TDialogoEnLista = std::function<bool(int modo, int linea, TFormLineas* lista)>;
TFormLineas* CrearListaEditor(const calc::CalcContext& ctx, IDocumentoLineas& documento,
                              const TDescripcionLineas& desc, const char* ventana, QString rutaIni,
                              std::function<void()> trasDialogo, TDialogoEnLista dialogo,
                              std::vector<TFormLineas::TBotonLista> extras = {}, QWidget* owner = nullptr);
// The same over the list controller `crear` makes (a kind's own list).
TFormLineas* CrearListaEditor(const calc::CalcContext& ctx, const char* ventana, TFormLineas::TCrearLista crear,
                              std::function<void()> trasDialogo, TDialogoEnLista dialogo,
                              std::vector<TFormLineas::TBotonLista> extras = {}, QWidget* owner = nullptr);
// The labour line dialog titled `titulo` (empty: its own title): whether a
// line changed (a Continuar before a Cancel too).
bool EditarManoObra(const calc::CalcContext& ctx, IDocumentoLineas& documento, const TDescripcionLineas& desc,
                    int modo, int linea, TOperarios operarios, const QString& titulo, QWidget* owner);
// The same dialog under a module's own window name `nombre` (null: its own).
bool EditarManoObra(const calc::CalcContext& ctx, IDocumentoLineas& documento, const TDescripcionLineas& desc,
                    int modo, int linea, TOperarios operarios, const char* nombre, const QString& titulo,
                    QWidget* owner);
// The external-work line dialog: whether it was accepted.
bool EditarTrabajoExterno(const calc::CalcContext& ctx, IDocumentoLineas& documento, const TDescripcionLineas& desc,
                          int modo, int linea, QWidget* owner);
// The same dialog under a module's own window name and title.
bool EditarTrabajoExterno(const calc::CalcContext& ctx, IDocumentoLineas& documento, const TDescripcionLineas& desc,
                          int modo, int linea, const char* nombre, const QString& titulo, QWidget* owner);

}  // namespace kit
