// TFormEdAverias ("Añadir Avería", "Editar Avería", "Eliminar Avería"): the
// breakdown editor's window, bound to TEditorAverias: the data page with
// the breakdown's groups, the notes pages and the three line lists
// ("Mano de Obra", "Materiales", "Trabajos Externos").
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/breakdowns/editor_averias.h"
#include "app/kit/forms/ventana_editor_documento.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kit {
class TFormLineas;
}

namespace averias {

class TFormEdAverias : public kit::TVentanaEditor<TEditorAverias> {
  Q_OBJECT

 public:
  TFormEdAverias(const calc::CalcContext& ctx, int modo, int vehiculo, int averia = 0, QWidget* owner = nullptr);
  ~TFormEdAverias() override;

  QLineEdit* EditFeAveria() const { return fecha_inicio_; }
  QLineEdit* EditFeRep() const { return fecha_fin_; }
  QComboBox* CbTaller() const { return taller_; }
  QComboBox* CbGrupoAveria() const { return grupo_; }
  QListWidget* GridGrupoAver() const { return grupos_; }
  // The line lists (null until the window was shown).
  kit::TFormLineas* Lineas(std::size_t pagina) const { return lineas_[pagina]; }

 protected:
  void FormShow() override;

 private:
  void Pintar();
  // The catalogue lists read again (after a catalogue button).
  void LlenarListas();

  QLineEdit* num_pedido_ = nullptr;
  QLineEdit* fecha_inicio_ = nullptr;
  QLineEdit* fecha_fin_ = nullptr;
  QLineEdit* km_ = nullptr;
  QLineEdit* horas_ = nullptr;
  QComboBox* taller_ = nullptr;
  QLineEdit* factura_ = nullptr;
  QLineEdit* albaran_ = nullptr;
  QLineEdit* anverso_ = nullptr;
  QLineEdit* reverso_ = nullptr;
  QComboBox* grupo_ = nullptr;
  QListWidget* grupos_ = nullptr;
  QComboBox* conductor_ = nullptr;
  QComboBox* servicio_ = nullptr;
  QPlainTextEdit* averia_ = nullptr;
  QPlainTextEdit* reparacion_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  std::vector<QWidget*> hojas_;
  std::array<kit::TFormLineas*, 3> lineas_{};
};

}  // namespace averias
