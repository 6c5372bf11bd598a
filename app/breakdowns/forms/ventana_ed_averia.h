// The window of a breakdown editor, of a vehicle (TFormEdAverias) or a
// machine (TFormEdAveriasEqui) alike, over an editor built on
// TEditorAveriaDe: the controls both data pages have, bound to the editor's
// working values, the group list (a group chosen in its combo is added, a
// row activated is deleted after the question), the catalogue lists, the
// three line lists made when the window shows, and the painting. Each
// window lays its controls out and binds those only its owner has.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <vector>

#include "app/breakdowns/editor_averia_dueno.h"
#include "app/breakdowns/forms/lista_grupos_averia.h"
#include "app/kit/forms/combos_catalogo.h"
#include "app/kit/forms/ventana_editor_documento.h"

namespace kit {
class TFormLineas;
}

namespace averias {

template <class TEditor>
class TVentanaEdAveria : public kit::TVentanaEditor<TEditor> {
 public:
  QComboBox* CbGrupoAveria() const { return grupo_; }
  QListWidget* GridGrupoAver() const { return grupos_; }
  // The line lists (null until the window was shown).
  kit::TFormLineas* Lineas(std::size_t pagina) const { return lineas_[pagina]; }

 protected:
  using kit::TVentanaEditor<TEditor>::TVentanaEditor;

  // The group combo and list, named as both windows name them, bound to the
  // editor; the caller places them.
  void CrearGrupos() {
    grupo_ = new QComboBox;
    grupo_->setObjectName("CbGrupoAveria");
    grupos_ = new QListWidget;
    grupos_->setObjectName("GridGrupoAver");
    ConectarGruposAveria(
        this, grupo_, grupos_, [this](int grupo) { return this->editor_->AnadirGrupo(grupo); },
        [this](int fila) { return this->editor_->EliminarGrupo(fila); }, [this] { Pintar(); });
  }

  // Binds the controls both windows have to the editor's working values
  // (the hours as each owner shows them).
  void EnlazarCampos(kit::TFormatoNumero horas) {
    TDatosAveria& d = this->editor_->Datos;
    kit::TCamposEditor& c = this->campos_;
    c.Fecha(fecha_inicio_, &d.FechaInicio);
    c.Fecha(fecha_fin_, &d.FechaFin);
    c.Numero(horas_, &d.Horas, horas);
    c.Combo(taller_, &d.Taller);
    c.Combo(servicio_, &d.Servicio);
    c.Texto(factura_, &d.Factura, 12, true);
    c.Texto(albaran_, &d.Albaran, 12, true);
    c.Texto(anverso_, &d.Anverso, 250);
    c.Texto(reverso_, &d.Reverso, 250);
    c.Memo(averia_, &d.Averia);
    c.Memo(reparacion_, &d.Reparacion);
    c.Memo(notas_, &d.Observaciones);
  }

  // The show step: the editor shown with its data panels, the lists read,
  // the line lists made once for a breakdown with its code (and, with
  // `nuevo_sin_codigo`, for a new one whose code could not be reserved):
  // `crear(i, tras, hoja)` makes page i's, painted at once with `refrescar`;
  // then the window painted.
  template <class FCrear>
  void MostrarAveria(std::initializer_list<const char*> paneles, bool nuevo_sin_codigo, FCrear crear,
                     bool refrescar = false) {
    this->MostrarEditor(paneles);
    LlenarListas();
    if (this->editor_->Averia() > 0 || (nuevo_sin_codigo && this->editor_->Modo() == 1))
      this->CrearListas(lineas_, hojas_, crear, refrescar);
    Pintar();
  }

  // The catalogue lists read again (after a catalogue button).
  virtual void LlenarListas() {
    kit::LlenarComboCatalogo(*taller_, this->ctx_, "Talleres", "TALLER");
    kit::LlenarComboCatalogo(*servicio_, this->ctx_, "Servicios", "SERVICIO");
    kit::LlenarComboCatalogo(*grupo_, this->ctx_, "GrupoAverias", "GRUPO");
  }

  void Pintar() {
    this->pintando_ = true;
    this->campos_.Pintar();
    PintarGruposAveria(grupo_, grupos_, this->editor_->Grupos());
    this->pintando_ = false;
    this->ActualizarBotonAceptar();
  }

  QLineEdit *fecha_inicio_ = nullptr, *fecha_fin_ = nullptr, *horas_ = nullptr, *factura_ = nullptr,
            *albaran_ = nullptr, *anverso_ = nullptr, *reverso_ = nullptr;
  QComboBox *taller_ = nullptr, *servicio_ = nullptr, *grupo_ = nullptr;
  QListWidget* grupos_ = nullptr;
  QPlainTextEdit *averia_ = nullptr, *reparacion_ = nullptr, *notas_ = nullptr;
  std::vector<QWidget*> hojas_;
  std::array<kit::TFormLineas*, 3> lineas_{};
};

}  // namespace averias
