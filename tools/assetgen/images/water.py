"""Pictures of this screen."""
