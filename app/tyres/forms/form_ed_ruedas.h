// TFormEdRuedas, "Editar Neumaticos": the window of the tyre job editor.
// Its edits and the 24 position boxes show and change the editor's working
// values; its buttons call the editor's Accept and Cancel; the pages "Mano
// de Obra" and "Materiales" embed the job's line lists.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/kit/forms/ventana_editor_documento.h"
#include "app/tyres/editor_ruedas.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace kit {
class TFormLineas;
}

namespace ruedas {

class TFormEdRuedas : public kit::TVentanaEditor<TEditorRuedas> {
  Q_OBJECT

 public:
  TFormEdRuedas(const calc::CalcContext& ctx, int modo, int vehiculo, int rueda = 0, QWidget* owner = nullptr);
  ~TFormEdRuedas() override;

  // False when the editor refused to open (a replaced tyre): the window is
  // not to be shown.
  bool Abierto() const { return abierto_; }
  QLineEdit* EditFecha() const { return fecha_; }
  QLineEdit* EditKilometros() const { return km_; }
  QComboBox* CbTaller() const { return taller_; }
  QCheckBox* Posicion(int k) const { return posiciones_[static_cast<std::size_t>(k - 1)]; }
  kit::TFormLineas* Lineas(std::size_t pagina) const { return lineas_[pagina]; }
  // A document chosen for the front or the back (the file dialog's choice).
  void ElegirAnverso(const QString& ruta);
  void ElegirReverso(const QString& ruta);

 protected:
  void FormShow() override;

 private:
  void Pintar();

  bool abierto_ = false;
  QLineEdit* fecha_ = nullptr;
  QLineEdit* km_ = nullptr;
  QLineEdit* horas_ = nullptr;
  QLineEdit* factura_ = nullptr;
  QComboBox* taller_ = nullptr;
  QLineEdit* anverso_ = nullptr;
  QLineEdit* reverso_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  std::array<QCheckBox*, kPosiciones> posiciones_{};
  std::vector<QWidget*> hojas_;
  std::array<kit::TFormLineas*, 2> lineas_{};
};

}  // namespace ruedas
